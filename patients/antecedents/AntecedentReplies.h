#pragma once

#include "frame/net/Replies.h"
#include "patients/antecedents/MedicalComponent.h"
#include "patients/antecedents/Pathology.h"

#include <QList>

// How the antecedent replies are read, one function per call. The data
// sources read their replies through these and nothing else, and so do the
// fuzzing targets, so that what is fuzzed is what the application runs.
namespace antecedentreplies {

// A null or empty "data" is a patient without any: no category.
ApiResult<MedicalComponentCategories> categories(const ApiReply &reply);
// "data" is the new identifier; one that names no antecedent is a refusal.
ApiResult<int> creation(const ApiReply &reply);
// "data" a boolean, false being a refusal.
ApiResult<bool> update(const ApiReply &reply);
ApiResult<bool> deletion(const ApiReply &reply);
ApiResult<QList<Pathology>> pathologies(const ApiReply &reply);

} // namespace antecedentreplies

#pragma once

#include "consultations/documents/MedicationPrescription.h"
#include "frame/net/Replies.h"

#include <QList>
#include <QString>

// How the drug database's replies are read, one function per call. The data
// source reads its replies through these and nothing else, and so do the
// fuzzing targets.
namespace medicationreplies {

// A reply other than HTTP 200 (a 204 has no body) is a failure before any reading.
ApiResult<QList<Medication>> search(const ApiReply &reply);
// A null "data" is a medication without a notice: an empty one, not a failure.
ApiResult<QString> details(const ApiReply &reply);

} // namespace medicationreplies

#pragma once

#include "frame/net/Replies.h"
#include "patients/record/CurrentTreatment.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <QStringList>

// How the replies about saved medication prescriptions are read, one
// function per call. The data source reads its replies through these and
// nothing else, and so do the fuzzing targets.
namespace treatmentreplies {

ApiResult<CurrentTreatments> currentTreatments(const ApiReply &reply);
// A deleted line, a deleted prescription or a stopped treatment: HTTP 200 and
// "data" true, or the reply's message with its "data" where it is a boolean.
ApiResult<bool> lineChange(const ApiReply &reply);
ApiResult<PrescriptionSummary> prescription(const ApiReply &reply);
ApiResult<PrescriptionSummaries> patientPrescriptions(const ApiReply &reply);
QStringList posologySuggestions(const ApiReply &reply);

} // namespace treatmentreplies

#pragma once

#include "consultations/documents/MedicationPrescription.h"
#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"

using PrescriptionTemplates = QList<PrescriptionTemplate>;

// How the medication template replies are read, one function per call: only
// "succeeded": false refuses. The data source reads its replies through these
// and nothing else, and so do the fuzzing targets.
namespace medicationtemplatereplies {

ApiResult<PrescriptionTemplates> search(const ApiReply &reply);
ApiResult<MedicationTemplate> medicationTemplate(const ApiReply &reply);
// "data" is the new template's identifier; none, or 0, is a failure.
ApiResult<qint64> creation(const ApiReply &reply);

} // namespace medicationtemplatereplies

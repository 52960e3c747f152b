#pragma once

#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "prescriptions/templates/DocumentTemplate.h"

#include <QList>

// How the template replies are read, one function per call. The data source
// reads its replies through these and nothing else, and so do the fuzzing
// targets. Only a "succeeded" of false is a refusal (its "messages").
namespace templatereplies {

// A refusal only when "succeeded" is exactly false.
bool refused(const Json &body);

ApiResult<QList<DocumentTemplate>> documentTemplates(const ApiReply &reply);
// A "data" of false or of an identifier of 0 or less says none was made.
ApiResult<> creation(const ApiReply &reply);
// The back-end answers false when it changed nothing (the template is gone,
// for one): a failure.
ApiResult<bool> update(const ApiReply &reply);
ApiResult<bool> deletion(const ApiReply &reply);
ApiResult<QList<PrescriptionTemplate>> search(const ApiReply &reply);

} // namespace templatereplies

#pragma once

#include "frame/net/Replies.h"
#include "patients/vaccination/Vaccine.h"

#include <QList>

// How the vaccination replies are read, one function per call, all in the
// copy form: "code" and "messages" always, "data" read only on success, else
// the operation's own empty value. The data source reads its replies through
// these and nothing else, and so do the fuzzing targets.
namespace vaccinationreplies {

// A creation or an update: the injection's identifier; 0 or -1 names none.
ApiResult<int> savedInjection(const ApiReply &reply);
ApiResult<QList<VaccineInjection>> injections(const ApiReply &reply);
// "data": false says that nothing was deleted, whatever "succeeded" says.
ApiResult<bool> deletion(const ApiReply &reply);
ApiResult<QList<Vaccine>> vaccines(const ApiReply &reply);

} // namespace vaccinationreplies

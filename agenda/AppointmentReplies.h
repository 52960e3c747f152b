#pragma once

#include "agenda/Appointment.h"
#include "agenda/AppointmentType.h"
#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

// How the agenda's replies are read, one function per call: the data source
// reads its replies through these, and so does the fuzzing target.
namespace appointmentreplies {

// The appointments of an interval: a refusal is a failed load, whatever list
// it carries, told in the server's words where it gives some.
ApiResult<Appointments> interval(const ApiReply &reply);
ApiResult<AppointmentTypes> types(const ApiReply &reply);

// A creation's new identifier and a change's flag, the envelope's status 200
// on success; `notDone` is what the failure says when nothing was done.
ApiResult<qint64> creation(const ApiReply &reply, const QString &notDone);
ApiResult<bool> change(const ApiReply &reply, const QString &notDone);

} // namespace appointmentreplies

#pragma once

#include "agenda/AppointmentUseCases.h"
#include "frame/net/Creation.h"

// The creation of an appointment, from the calendar or from a patient: once,
// whatever the time-outs. A form keeps one memory for as long as it is open.
namespace appointmentcreation {

using Memory = creation::Unanswered<Appointment>;

// Creates the appointment; when the last one this form sent went unanswered,
// the practitioner's day is read first and the one that arrived is adopted.
QCoro::Task<ApiResult<qint64>> create(Memory memory, Appointment appointment);

// The practitioner's appointments around the one sent, and that one among them.
QCoro::Task<creation::ReadBack<qint64>> findArrived(Appointment sent);

const creation::Wording &wording();

} // namespace appointmentcreation

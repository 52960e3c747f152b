#pragma once

#include "agenda/AppointmentUseCases.h"
#include "frame/net/Creation.h"

// The creation of an appointment, from the calendar or from a patient: once,
// whatever the time-outs. What went unanswered is kept for the session, by
// patient and practitioner, so a form opened again reads back first.
namespace appointmentcreation {

// Creates the appointment; when the last one sent for this patient with this
// practitioner went unanswered, the practitioner's day is read first and the
// one that arrived is adopted.
QCoro::Task<ApiResult<qint64>> create(Appointment appointment);

// The practitioner's appointments around the one sent, and that one among them.
QCoro::Task<creation::ReadBack<qint64>> findArrived(Appointment sent);

const creation::Wording &wording();

} // namespace appointmentcreation

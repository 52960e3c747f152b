#pragma once

#include "agenda/Appointment.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Booking a known patient in two clicks, from the patients table or the
// record: a confirmed consultation from now for twenty minutes, in the
// signed-in user's agenda (a secretary picks the practitioner in the form).
namespace quickappointment {

// Built when the user asks for it, so that "now" is the moment of the click.
Appointment build(qint64 patientId, const QString &patientFullName);

// Opens the form on it; saving creates it. A refused creation keeps the form
// open with what was typed and shows the toast titled `failureTitle`.
QCoro::Task<> open(Appointment appointment, QWidget *context, QString failureTitle);

} // namespace quickappointment

// The record's "Prendre un rendez-vous": books the open patient.
void takeAppointmentFromRecord(QWidget *context);

// The row action of the patients table: the row's id, last and first names.
void openQuickAppointmentFromPatientRow(QWidget *context, qint64 patientId, const QString &lastName,
                                        const QString &firstName);

#pragma once

#include "agenda/AppointmentType.h"
#include "frame/core/Enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One appointment of a practitioner's agenda.
struct Appointment
{
    qint64 id = 0; // 0 until the back-end created it
    QDateTime startDate;
    QDateTime endDate;
    qint64 patientId = 0; // 0: no patient chosen
    std::optional<QString> patientFullName;
    qint64 appointmentTypeId = 1;
    AppointmentType appointmentType;
    QString place;
    QString description; // the title on the calendar
    QString notes;
    bool isAllDay = false;
    StatusAppointment status = StatusAppointment::pending;
    std::optional<qint64> medicalOfficeId;
    std::optional<qint64> practitionerId; // read from "userId", written as "practitionerId"

    // Strict: a missing or mistyped key raises. "status" is not read: what the
    // back-end hands out is confirmed.
    static Appointment fromJson(const Json &value);
    OrderedJson toJson() const;

    Appointment withId(qint64 newId) const;

    // A new appointment from now for a quarter of an hour, of the first
    // built-in type, at the practice.
    static Appointment blank();

    bool operator==(const Appointment &) const = default;
};

using Appointments = QList<Appointment>;

inline QColor appointmentColor(const Appointment &appointment)
{
    return appointmentTypeColor(appointment.appointmentType);
}

// The wire form of appointment dates: local date and time, "T", milliseconds,
// no zone ("2026-03-09T09:30:00.000").
QString appointmentDateText(const QDateTime &dateTime);
// ISO-8601 with or without fraction or zone; a zone is converted to local time.
std::optional<QDateTime> readAppointmentDate(const QString &text);

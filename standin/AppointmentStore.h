#pragma once

#include "standin/Practice.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredAppointmentType
{
    int id = 0;
    QString name;
    int duration = 30;
    bool isDefault = false;
    QString color;
    int ownerId = 0; // 0 for the four types every agenda has
};

struct StoredAppointment
{
    int id = 0;
    QDateTime start;
    QDateTime end;
    int patientId = 0;
    std::optional<QString> patientFullName;
    int typeId = 1;
    QString place;
    QString description;
    QString notes;
    bool isAllDay = false;
    int status = 1;
    int medicalOfficeId = 1;
    int practitionerId = 0;
};

// The practice's agendas: the appointment types and the appointments of the
// practitioners, seeded around "today" (a date tests fix with reseed) from
// two weeks before to four weeks after, Monday to Saturday.
class AppointmentStore
{
public:
    explicit AppointmentStore(Practice &practice);

    // Seeds everything again around another today.
    void reseed(QDate today);
    QDate today() const { return m_today; }

    QList<StoredAppointmentType> types;
    QList<StoredAppointment> appointments;

    // The four shared types, then the practitioner's own.
    QList<const StoredAppointmentType *> typesOf(int userId) const;
    const StoredAppointmentType *findType(int id) const;
    StoredAppointmentType *findType(int id);
    StoredAppointment *find(int id);
    int nextAppointmentId() { return ++m_lastAppointmentId; }
    int nextTypeId() { return ++m_lastTypeId; }

    static OrderedJson typeJson(const StoredAppointmentType &type);
    OrderedJson appointmentJson(const StoredAppointment &appointment) const;
    static QString dateText(const QDateTime &dateTime);

private:
    void seed();

    Practice &m_practice;
    QDate m_today;
    int m_lastAppointmentId = 0;
    int m_lastTypeId = 0;
};

} // namespace standin

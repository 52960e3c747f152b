/*
 * Converts appointments between the back-end's JSON and the Appointment struct, and makes the
 * starting value of a new one. Reading goes through requireDate, which turns an unreadable date
 * into a JsonError, while writing goes through appointmentDateText. The two directions are not
 * mirror images: the type arrives as a whole object but leaves as an id.
 */
#include "agenda/Appointment.h"

#include "frame/core/Clock.h"
#include "frame/text/IsoDates.h"

#include <nlohmann/json.hpp>

QString appointmentDateText(const QDateTime &dateTime)
{
    // Converts first, because the text has no zone to tell the reader which one was meant. In a
    // zone one hour ahead of UTC, 08:30 UTC is written as 09:30.
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> readAppointmentDate(const QString &text)
{
    // Back-ends write up to seven fraction digits, of which milliseconds are kept.
    if (const std::optional<isodates::Moment> moment = isodates::readMoment(text))
        return isodates::localDateTime(*moment);
    return std::nullopt;
}

namespace {

QDateTime requireDate(const Json &object, const char *key)
{
    const QString text = json::requireString(object, key);
    if (auto value = readAppointmentDate(text))
        return *value;
    // Names the key as well as the text received, since startDate and endDate fail through this
    // same path.
    throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date (%2).")
                        .arg(QString::fromLatin1(key), text));
}

} // namespace

Appointment Appointment::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "rendez-vous");
    Appointment a;
    a.id = json::requireInt64(object, "id");
    a.startDate = requireDate(object, "startDate");
    a.endDate = requireDate(object, "endDate");
    a.patientId = json::requireInt64(object, "patientId");
    a.patientFullName = json::optionalString(object, "patientFullName");
    a.appointmentTypeId = json::requireInt64(object, "appointmentTypeId");
    a.appointmentType = AppointmentType::fromJson(json::require(object, "appointmentType"));
    a.place = json::requireString(object, "place");
    a.description = json::requireString(object, "description");
    a.notes = json::requireString(object, "notes");
    a.isAllDay = json::requireBool(object, "isAllDay");
    // Checks that the key is there before the optional read, so that a missing key is an error and
    // not taken for an appointment without a practice. "userId" below is handled alike.
    json::require(object, "medicalOfficeId");
    a.medicalOfficeId = json::optionalInt64(object, "medicalOfficeId");
    json::require(object, "userId");
    a.practitionerId = json::optionalInt64(object, "userId");
    a.status = StatusAppointment::confirmed;
    return a;
}

// Leaves out patientFullName and the appointmentType object. Code that changes the type must
// therefore set appointmentTypeId, as changing appointmentType alone does not reach the back-end.
OrderedJson Appointment::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["startDate"] = appointmentDateText(startDate);
    out["endDate"] = appointmentDateText(endDate);
    out["patientId"] = patientId;
    out["appointmentTypeId"] = appointmentTypeId;
    out["place"] = place;
    out["description"] = description;
    out["notes"] = notes;
    out["isAllDay"] = isAllDay;
    out["status"] = enums::index(status);
    out["medicalOfficeId"] = json::orNull(medicalOfficeId);
    out["practitionerId"] = json::orNull(practitionerId);
    return out;
}

Appointment Appointment::withId(qint64 newId) const
{
    Appointment copy = *this;
    copy.id = newId;
    return copy;
}

Appointment Appointment::blank()
{
    Appointment a;
    a.startDate = appClock().now();
    // 900 seconds after the start, so 09:30 gives 09:45. The end is derived from startDate, not
    // from a second clock reading, and the type's own 30 minutes play no part.
    a.endDate = a.startDate.addSecs(15 * 60);
    // Must stay the id of the first built-in type, whose object is copied on the next line.
    a.appointmentTypeId = 1;
    a.appointmentType = defaultAppointmentTypes().first();
    a.place = QStringLiteral("Cabinet");
    a.patientFullName = QString();
    return a;
}

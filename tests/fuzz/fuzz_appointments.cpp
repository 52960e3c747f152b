// The agenda's replies: the appointments of an interval, a practitioner's
// appointment types, and the identifier or boolean of a write.
#include "agenda/Appointment.h"
#include "agenda/AppointmentType.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(appointments)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        (void)replies::dataOnly<Appointments>(
            reply, [](const Json &data) { return replies::list<Appointment>(data, &Appointment::fromJson); });
    });
    attempt([&] {
        (void)replies::dataOnly<AppointmentTypes>(
            reply, [](const Json &data) { return replies::list<AppointmentType>(data, &AppointmentType::fromJson); });
    });
    attempt([&] { (void)replies::envelopeMarked<qint64>(reply, [](const Json &data) { return json::toInt64(data, "data"); }); });
    attempt([&] {
        (void)replies::envelopeMarked<bool>(reply, [](const Json &data) {
            if (!data.is_boolean())
                throw JsonError(QStringLiteral("not a boolean"));
            return data.get<bool>();
        });
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)Appointment::fromJson(*shape); });
        attempt([&] { (void)AppointmentType::fromJson(*shape); });
    }
}

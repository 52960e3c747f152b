// The agenda's replies: the appointments of an interval, a practitioner's
// appointment types, and the identifier or boolean of a write.
#include "agenda/AppointmentReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(appointments)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)appointmentreplies::interval(reply); });
    attempt([&] { (void)appointmentreplies::types(reply); });
    attempt([&] { (void)appointmentreplies::creation(reply, QStringLiteral("non enregistré")); });
    attempt([&] { (void)appointmentreplies::change(reply, QStringLiteral("non modifié")); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)Appointment::fromJson(*shape); });
        attempt([&] { (void)AppointmentType::fromJson(*shape); });
    }
}

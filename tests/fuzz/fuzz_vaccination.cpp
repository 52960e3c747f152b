// Vaccination's replies, all in the copy form: the patient's injections, the
// vaccines a search finds, the identifier of a saved injection and the
// boolean of a deletion.
#include "frame/net/Replies.h"
#include "patients/vaccination/Vaccine.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(vaccination)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        (void)replies::envelopeCopy<QList<VaccineInjection>>(
            reply, [](const Json &data) { return replies::list<VaccineInjection>(data, &VaccineInjection::fromJson); });
    });
    attempt([&] {
        (void)replies::envelopeCopy<QList<Vaccine>>(
            reply, [](const Json &data) { return replies::list<Vaccine>(data, &Vaccine::fromJson); });
    });
    attempt([&] { (void)replies::envelopeCopy<qint64>(reply, [](const Json &data) { return json::toInt64(data, "data"); }); });
    attempt([&] {
        (void)replies::envelopeCopy<bool>(reply, [](const Json &data) {
            if (!data.is_boolean())
                throw JsonError(QStringLiteral("not a boolean"));
            return data.get<bool>();
        });
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)VaccineInjection::fromJson(*shape); });
        attempt([&] { (void)Vaccine::fromJson(*shape); });
        attempt([&] { (void)VaccineSchedule::fromJson(*shape); });
        attempt([&] { (void)Valence::fromJson(*shape); });
        attempt([&] { (void)InjectionType::fromJson(*shape); });
        attempt([&] { (void)InjectionSite::fromJson(*shape); });
    }
}

// Antecedents: the categories of the patient's medical components (null or an
// empty list meaning none), the pathologies a search finds, the identifier of
// a new component and the boolean of a change.
#include "frame/net/Replies.h"
#include "patients/antecedents/MedicalComponent.h"
#include "patients/antecedents/Pathology.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(antecedents)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    attempt([&] {
        const Json &data = json::require(json::requireObject(*value), "data");
        if (!data.is_null() && !(data.is_array() && data.empty()))
            (void)replies::list<MedicalComponentCategory>(data, &MedicalComponentCategory::fromJson);
    });
    attempt([&] { (void)replies::list<Pathology>(json::require(json::requireObject(*value), "data"), &Pathology::fromJson); });
    attempt([&] {
        const Json &body = json::requireObject(*value);
        if (json::requireInt(body, "data") == 0)
            (void)json::optionalString(body, "message");
    });
    attempt([&] {
        const Json &body = json::requireObject(*value);
        const Json &data = json::require(body, "data");
        if (!data.is_boolean())
            throw JsonError(QStringLiteral("not a boolean"));
        if (!data.get<bool>())
            (void)json::optionalString(body, "message");
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)MedicalComponentCategory::fromJson(*shape); });
        attempt([&] { (void)MedicalComponent::fromJson(*shape); });
        attempt([&] { (void)Pathology::fromJson(*shape); });
    }
}

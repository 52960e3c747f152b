// Antecedents: the categories of the patient's medical components, the
// pathologies a search finds, a new component and the boolean of a change or
// a deletion. Each is read by the very function the data sources read it with.
#include "frame/net/Replies.h"
#include "patients/antecedents/AntecedentReplies.h"
#include "patients/antecedents/MedicalComponent.h"
#include "patients/antecedents/Pathology.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(antecedents)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)antecedentreplies::categories(reply); });
    attempt([&] { (void)antecedentreplies::pathologies(reply); });
    attempt([&] { (void)antecedentreplies::creation(reply); });
    attempt([&] { (void)antecedentreplies::update(reply); });
    attempt([&] { (void)antecedentreplies::deletion(reply); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)MedicalComponentCategory::fromJson(*shape); });
        attempt([&] { (void)MedicalComponent::fromJson(*shape); });
        attempt([&] { (void)Pathology::fromJson(*shape); });
    }
}

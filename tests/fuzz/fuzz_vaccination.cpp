// Vaccination's replies, each read by the very function its data source reads
// it with: the patient's injections, the vaccines a search finds, a saved
// injection and a deletion.
#include "frame/net/Replies.h"
#include "patients/vaccination/VaccinationReplies.h"
#include "patients/vaccination/Vaccine.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(vaccination)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)vaccinationreplies::injections(reply); });
    attempt([&] { (void)vaccinationreplies::vaccines(reply); });
    attempt([&] { (void)vaccinationreplies::savedInjection(reply); });
    attempt([&] { (void)vaccinationreplies::deletion(reply); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)VaccineInjection::fromJson(*shape); });
        attempt([&] { (void)Vaccine::fromJson(*shape); });
        attempt([&] { (void)VaccineSchedule::fromJson(*shape); });
        attempt([&] { (void)Valence::fromJson(*shape); });
        attempt([&] { (void)InjectionType::fromJson(*shape); });
        attempt([&] { (void)InjectionSite::fromJson(*shape); });
    }
}

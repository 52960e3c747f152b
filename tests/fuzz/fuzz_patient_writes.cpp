// The replies to the patient's writes: a new patient's identifier, the flag
// of a save, an archiving or the lifestyle's save, and a pregnancy's save.
#include "patients/PatientReplies.h"
#include "patients/pregnancy/PregnancyReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(patient_writes)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value)) {
        attempt([&] { (void)patientreplies::creation(reply); });
        attempt([&] { (void)patientreplies::saving(reply); });
        attempt([&] { (void)patientreplies::archiving(reply); });
        attempt([&] { (void)patientreplies::lifestyleSaving(reply); });
        attempt([&] { (void)pregnancyreplies::saved(reply); });
    }
}

// The lists of the patient record, each read by the very function its data
// source reads it with: current treatments, antecedents by category,
// tracking values and to-do notes.
#include "frame/net/Replies.h"
#include "patients/antecedents/AntecedentReplies.h"
#include "patients/record/TodoTaskReplies.h"
#include "patients/tracking/TrackingReplies.h"
#include "patients/treatments/TreatmentReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(record_lists)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)treatmentreplies::currentTreatments(reply); });
    attempt([&] { (void)antecedentreplies::categories(reply); });
    attempt([&] { (void)trackingreplies::recordValues(reply); });
    attempt([&] { (void)todotaskreplies::activeTasks(reply); });
}

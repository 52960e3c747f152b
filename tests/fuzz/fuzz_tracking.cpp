// Tracking data, read by the very functions its data source reads it with
// (HTTP 200 or 201, then "data"): the definitions of the autocomplete and of
// the biological list, the values of a chart, of a new consultation and of
// the record, the boolean of a deletion and the identifier of a new definition.
#include "frame/net/Replies.h"
#include "patients/tracking/TrackingDataDefinition.h"
#include "patients/tracking/TrackingDataValue.h"
#include "patients/tracking/TrackingReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(tracking)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value, {200, 201, 400})) {
        attempt([&] { (void)trackingreplies::autocompleteDefinitions(reply); });
        attempt([&] { (void)trackingreplies::biologicalDefinitions(reply); });
        attempt([&] { (void)trackingreplies::deletion(reply); });
        attempt([&] { (void)trackingreplies::addedDefinition(reply); });
    }
    const ApiReply reply{200, *value};
    attempt([&] { (void)trackingreplies::chartValues(reply); });
    attempt([&] { (void)trackingreplies::newConsultationValues(reply); });
    attempt([&] { (void)trackingreplies::recordValues(reply); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)TrackingDataDefinition::fromJson(*shape); });
        attempt([&] { (void)TrackingDataDefinition::fromAutocompleteJson(*shape); });
        attempt([&] { (void)TrackingDataValue::fromJson(*shape); });
    }
}

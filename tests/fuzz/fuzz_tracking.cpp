// Tracking data, read the way its data source reads it (HTTP 200 or 201, then
// "data"): the definitions of the autocomplete and of the biological list,
// the values of a chart, of a new consultation and of the record, the boolean
// of a deletion and the identifier of a new definition.
#include "frame/net/Replies.h"
#include "patients/tracking/TrackingDataDefinition.h"
#include "patients/tracking/TrackingDataValue.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

namespace {

template<typename Parse>
void readTrackingReply(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200 || reply.status == 201)
        (void)parse(json::require(body, "data"));
}

} // namespace

VELMOR_FUZZ_TARGET(tracking)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value, {200, 201, 400})) {
        attempt([&] {
            readTrackingReply(reply, [](const Json &data) {
                return replies::list<TrackingDataDefinition>(data, &TrackingDataDefinition::fromAutocompleteJson);
            });
        });
        attempt([&] {
            readTrackingReply(reply, [](const Json &data) {
                return replies::list<TrackingDataDefinition>(data, &TrackingDataDefinition::fromJson);
            });
        });
    }
    const ApiReply reply{200, *value};
    attempt([&] {
        readTrackingReply(reply, [](const Json &data) {
            return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromChartJson);
        });
    });
    attempt([&] {
        readTrackingReply(reply, [](const Json &data) {
            return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromNewConsultationJson);
        });
    });
    attempt([&] {
        readTrackingReply(reply, [](const Json &data) {
            return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromRecordJson);
        });
    });
    attempt([&] {
        readTrackingReply(reply, [](const Json &data) {
            if (!data.is_boolean())
                throw JsonError(QStringLiteral("not a boolean"));
            return data.get<bool>();
        });
    });
    attempt([&] { readTrackingReply(reply, [](const Json &data) { return json::toInt(data, "data"); }); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)TrackingDataDefinition::fromJson(*shape); });
        attempt([&] { (void)TrackingDataDefinition::fromAutocompleteJson(*shape); });
        attempt([&] { (void)TrackingDataValue::fromJson(*shape); });
    }
}

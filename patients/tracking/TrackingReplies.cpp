/*
 * Turns the raw answers of the tracking calls into typed results. The readers that return lists
 * all go through readTrackingReply and differ in the function that parses one element. The two
 * writes, deletion and addedDefinition, test the status themselves, because the body of an
 * accepted write still has to go through writeoutcome before it counts as done. Each function
 * works from its reply alone and keeps no state.
 */
#include "patients/tracking/TrackingReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// A creation answers 201: counting only 200 would report a created
// definition as failed, and the user would create it again.
template<typename T, typename Parse>
ApiResult<T> readTrackingReply(const ApiReply &reply, Parse parse)
{
    // The body is taken as an object whatever the status, but "data" is asked for only after a 200
    // or 201, so a refusal may come without it.
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200 || reply.status == 201)
        return ApiResult<T>::success(parse(json::require(body, "data")));
    return ApiResult<T>::emptyFailure();
}

// The element reader is a parameter because autocomplete and biological replies are parsed by
// different functions. Each definition gets a shared pointer of its own, the form in which the add
// form and the rows hold it.
TrackingDataDefinitions readDefinitions(const Json &data, TrackingDataDefinition (*read)(const Json &))
{
    TrackingDataDefinitions out;
    for (const TrackingDataDefinition &d : replies::list<TrackingDataDefinition>(data, read))
        out.append(std::make_shared<TrackingDataDefinition>(d));
    return out;
}

} // namespace

namespace trackingreplies {

ApiResult<TrackingDataDefinitions> autocompleteDefinitions(const ApiReply &reply)
{
    return readTrackingReply<TrackingDataDefinitions>(
        reply, [](const Json &data) { return readDefinitions(data, &TrackingDataDefinition::fromAutocompleteJson); });
}

ApiResult<TrackingDataDefinitions> biologicalDefinitions(const ApiReply &reply)
{
    return readTrackingReply<TrackingDataDefinitions>(
        reply, [](const Json &data) { return readDefinitions(data, &TrackingDataDefinition::fromJson); });
}

ApiResult<bool> deletion(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    // A refusal keeps its own words, or none, as the other tracking replies.
    if (reply.status != 200 && reply.status != 201)
        return ApiResult<bool>::emptyFailure();
    // An accepted status is not enough: the result starts as a success and the body's flag
    // decides, with this sentence for the case where nothing was deleted.
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), body,
                                     QStringLiteral("La donnée de suivi n'a pas été supprimée."));
}

ApiResult<int> addedDefinition(const ApiReply &reply)
{
    // No definition has the identifier 0: the back-end created none.
    const Json &body = json::requireObject(reply.body);
    // Unlike deletion, a refused creation is given a French sentence to go with it.
    if (reply.status != 200 && reply.status != 201)
        return writeoutcome::refusalWithReason(ApiResult<int>::emptyFailure(),
                                               QStringLiteral("La donnée de suivi n'a pas pu être créée"));
    return writeoutcome::newIdOutcome(ApiResult<int>::success(), body,
                                      QStringLiteral("La donnée de suivi n'a pas pu être créée"));
}

ApiResult<TrackingDataValues> chartValues(const ApiReply &reply)
{
    return readTrackingReply<TrackingDataValues>(
        reply, [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromChartJson); });
}

ApiResult<TrackingDataValues> newConsultationValues(const ApiReply &reply)
{
    return readTrackingReply<TrackingDataValues>(reply, [](const Json &data) {
        return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromNewConsultationJson);
    });
}

ApiResult<TrackingDataValues> recordValues(const ApiReply &reply)
{
    return readTrackingReply<TrackingDataValues>(
        reply, [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromRecordJson); });
}

} // namespace trackingreplies

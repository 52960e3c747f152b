/*
 * Sends the tracking requests and turns their replies into results. Each method that goes to the
 * server attaches the bearer token first, awaits the client, then passes the raw reply to the
 * trackingreplies function for that request. Nothing is caught here: an error travels in the
 * returned task until TrackingDataRepository makes it a failure.
 */
#include "patients/tracking/TrackingDataRemoteDataSource.h"

#include "patients/Requests.h"
#include "patients/tracking/TrackingReplies.h"

// A dots-only text gives an empty success, so the caller sees no suggestions rather than an error.
QCoro::Task<ApiResult<TrackingDataDefinitions>>
TrackingDataRemoteDataSource::fetchTrackingDataAutocomplete(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<TrackingDataDefinitions>::success(TrackingDataDefinitions{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::trackingSuggestions, {text});
    co_return trackingreplies::autocompleteDefinitions(reply);
}

QCoro::Task<ApiResult<TrackingDataDefinitions>> TrackingDataRemoteDataSource::fetchBiologicalTrackingData()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::biologicalTracking);
    co_return trackingreplies::biologicalDefinitions(reply);
}

// Takes the id of the value, not of its definition; an unsaved row has id 0 and names nothing on
// the server.
QCoro::Task<ApiResult<bool>> TrackingDataRemoteDataSource::deleteTrackingValue(int valueId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().del(patientrequests::deleteTrackingValue, {valueId});
    co_return trackingreplies::deletion(reply);
}

// AddTrackingDataUseCase gets here only with an id of 0 or less, so the id to use afterwards is
// the one in the reply.
QCoro::Task<ApiResult<int>> TrackingDataRemoteDataSource::addTrackingData(TrackingDataDefinition definition)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(patientrequests::addTrackingData, definition.toJson());
    co_return trackingreplies::addedDefinition(reply);
}

// Both arguments are plain ints placed in the path in this order, so swapping them still compiles.
QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchTrackingChart(int patientId,
                                                                                           int definitionId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::trackingChart, {patientId, definitionId});
    co_return trackingreplies::chartValues(reply);
}

QCoro::Task<ApiResult<TrackingDataValues>>
TrackingDataRemoteDataSource::fetchNewConsultationTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(patientrequests::newConsultationTracking, {patientId});
    co_return trackingreplies::newConsultationValues(reply);
}

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchPatientTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::recordTracking, {patientId});
    co_return trackingreplies::recordValues(reply);
}

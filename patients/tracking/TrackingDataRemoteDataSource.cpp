#include "patients/tracking/TrackingDataRemoteDataSource.h"

#include "patients/tracking/TrackingReplies.h"

QCoro::Task<ApiResult<TrackingDataDefinitions>>
TrackingDataRemoteDataSource::fetchTrackingDataAutocomplete(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<TrackingDataDefinitions>::success(TrackingDataDefinitions{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/trackingdata/autocomplete/") + pathSegment(text));
    co_return trackingreplies::autocompleteDefinitions(reply);
}

QCoro::Task<ApiResult<TrackingDataDefinitions>> TrackingDataRemoteDataSource::fetchBiologicalTrackingData()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/TrackingData/biological"));
    co_return trackingreplies::biologicalDefinitions(reply);
}

QCoro::Task<ApiResult<bool>> TrackingDataRemoteDataSource::deleteTrackingValue(int valueId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().del(QStringLiteral("/api/v1/trackingdata/trackingdata-value/%1").arg(valueId));
    co_return trackingreplies::deletion(reply);
}

QCoro::Task<ApiResult<int>> TrackingDataRemoteDataSource::addTrackingData(TrackingDataDefinition definition)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(QStringLiteral("/api/v1/TrackingData/add-trackingdata"), definition.toJson());
    co_return trackingreplies::addedDefinition(reply);
}

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchTrackingChart(int patientId,
                                                                                           int definitionId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/trackingdata/patient/%1/chart/%2/").arg(patientId).arg(definitionId));
    co_return trackingreplies::chartValues(reply);
}

QCoro::Task<ApiResult<TrackingDataValues>>
TrackingDataRemoteDataSource::fetchNewConsultationTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(QStringLiteral("/api/v1/trackingdata/patient/%1/new-consultation").arg(patientId));
    co_return trackingreplies::newConsultationValues(reply);
}

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchPatientTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/TrackingData/patient/%1").arg(patientId));
    co_return trackingreplies::recordValues(reply);
}

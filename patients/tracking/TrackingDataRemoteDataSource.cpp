#include "patients/tracking/TrackingDataRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

// A creation answers 201: counting only 200 would report a created
// definition as failed, and the user would create it again.
template<typename T, typename Parse>
ApiResult<T> readTrackingReply(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200 || reply.status == 201)
        return ApiResult<T>::success(parse(json::require(body, "data")));
    return ApiResult<T>::emptyFailure();
}

TrackingDataDefinitions readDefinitions(const Json &data, TrackingDataDefinition (*read)(const Json &))
{
    TrackingDataDefinitions out;
    for (const TrackingDataDefinition &d : replies::list<TrackingDataDefinition>(data, read))
        out.append(std::make_shared<TrackingDataDefinition>(d));
    return out;
}

} // namespace

QCoro::Task<ApiResult<TrackingDataDefinitions>>
TrackingDataRemoteDataSource::fetchTrackingDataAutocomplete(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<TrackingDataDefinitions>::success(TrackingDataDefinitions{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/trackingdata/autocomplete/") + pathSegment(text));
    co_return readTrackingReply<TrackingDataDefinitions>(
        reply, [](const Json &data) { return readDefinitions(data, &TrackingDataDefinition::fromAutocompleteJson); });
}

QCoro::Task<ApiResult<TrackingDataDefinitions>> TrackingDataRemoteDataSource::fetchBiologicalTrackingData()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/TrackingData/biological"));
    co_return readTrackingReply<TrackingDataDefinitions>(
        reply, [](const Json &data) { return readDefinitions(data, &TrackingDataDefinition::fromJson); });
}

QCoro::Task<ApiResult<bool>> TrackingDataRemoteDataSource::deleteTrackingValue(int valueId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().del(QStringLiteral("/api/v1/trackingdata/trackingdata-value/%1").arg(valueId));
    ApiResult<bool> result = readTrackingReply<bool>(reply, [](const Json &data) {
        if (!data.is_boolean())
            throw JsonError(QStringLiteral("Réponse du serveur invalide : « data » devrait être un booléen."));
        return data.get<bool>();
    });
    // A refusal keeps its own words, or none, as the other tracking replies.
    if (!result.succeeded)
        co_return result;
    co_return writeoutcome::doneOrFailure(std::move(result), QStringLiteral("La donnée de suivi n'a pas été supprimée."));
}

QCoro::Task<ApiResult<int>> TrackingDataRemoteDataSource::addTrackingData(TrackingDataDefinition definition)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(QStringLiteral("/api/v1/TrackingData/add-trackingdata"), definition.toJson());
    // No definition has the identifier 0: the back-end created none.
    co_return writeoutcome::newIdOrFailure(
        readTrackingReply<int>(reply, [](const Json &data) { return json::toInt(data, "data"); }),
        QStringLiteral("La donnée de suivi n'a pas pu être créée"));
}

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchTrackingChart(int patientId,
                                                                                           int definitionId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/trackingdata/patient/%1/chart/%2/").arg(patientId).arg(definitionId));
    co_return readTrackingReply<TrackingDataValues>(
        reply, [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromChartJson); });
}

QCoro::Task<ApiResult<TrackingDataValues>>
TrackingDataRemoteDataSource::fetchNewConsultationTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(QStringLiteral("/api/v1/trackingdata/patient/%1/new-consultation").arg(patientId));
    co_return readTrackingReply<TrackingDataValues>(reply, [](const Json &data) {
        return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromNewConsultationJson);
    });
}

QCoro::Task<ApiResult<TrackingDataValues>> TrackingDataRemoteDataSource::fetchPatientTrackingValues(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/TrackingData/patient/%1").arg(patientId));
    co_return readTrackingReply<TrackingDataValues>(
        reply, [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromRecordJson); });
}

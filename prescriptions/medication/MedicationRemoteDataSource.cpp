#include "prescriptions/medication/MedicationRemoteDataSource.h"

namespace {

Medications readMedications(const Json &data)
{
    return replies::list<Medication>(data, &Medication::fromJson);
}

QCoro::Task<ApiResult<QString>> detailsOf(ApiClient &client, qint64 medicationId)
{
    const ApiReply reply = co_await client.get(QStringLiteral("/api/v1/medications/details/%1").arg(medicationId));
    if (reply.status != 200)
        co_return ApiResult<QString>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    // A medication without a notice comes back with a null "data": there is
    // none to show, which is not a failed read.
    const Json &data = json::require(body, "data");
    co_return ApiResult<QString>::success(data.is_null() ? QString() : json::toString(data, "data"));
}

} // namespace

QCoro::Task<ApiResult<Medications>> MedicationRemoteDataSource::searchMedications(QString query)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(query))
        co_return ApiResult<Medications>::success(Medications{});
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medications/search/") + pathSegment(query));
    // A 204 has no body: its failure comes before any reading.
    if (reply.status != 200)
        co_return ApiResult<Medications>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    co_return ApiResult<Medications>::success(readMedications(json::require(body, "data")));
}

QCoro::Task<ApiResult<QString>> MedicationRemoteDataSource::fetchMedicationDetails(qint64 medicationId)
{
    attachBearerToken();
    co_return co_await guard::asFailure(detailsOf(client(), medicationId));
}

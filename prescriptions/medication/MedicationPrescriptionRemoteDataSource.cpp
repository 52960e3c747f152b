/*
 * Sends three requests about medication prescriptions and turns their replies into ApiResult
 * values. Each method attaches the bearer token before its request, awaits the reply, then judges
 * it: the reading goes through replies::byStatus, while the two changes inspect the status and
 * "data" themselves.
 */
#include "prescriptions/medication/MedicationPrescriptionRemoteDataSource.h"

namespace {

CurrentTreatments readTreatments(const Json &data)
{
    // A null or an empty array means no treatments, and gives an empty result without going
    // through the list reader.
    if (data.is_null() || (data.is_array() && data.empty()))
        return {};
    return replies::list<CurrentTreatment>(data, &CurrentTreatment::fromJson);
}

} // namespace

QCoro::Task<ApiResult<CurrentTreatments>> MedicationPrescriptionRemoteDataSource::fetchCurrentTreatments(int patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(QStringLiteral("/api/v1/medicalPrescriptions/current-treatment/%1").arg(patientId));
    co_return replies::byStatus<CurrentTreatments>(reply, &readTreatments,
                                                   replies::StatusFailure::WithMessageAndData);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::stopTreatment(int lineId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(
        QStringLiteral("/api/v1/medicalPrescriptions/line/%1/stop-treatment").arg(lineId), OrderedJson::object());
    const Json &body = json::requireObject(reply.body);
    auto data = body.find("data");
    // The order of the tests matters: data may be the end iterator, and get<bool>() needs a
    // boolean.
    const bool stopped = data != body.end() && data->is_boolean() && data->get<bool>();
    if (reply.status == 200 && stopped)
        co_return ApiResult<bool>::success(true);
    // A failure keeps the boolean it came with: status 200 with false gives false, status 500 with
    // true gives true, and a missing or non-boolean "data" gives nullopt.
    std::optional<bool> value;
    if (data != body.end() && data->is_boolean())
        value = data->get<bool>();
    co_return ApiResult<bool>::failureWithData(json::optionalString(body, "message").value_or(QString()), value);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::deleteMedicationPrescription(qint64 id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/medicalPrescriptions/%1").arg(id));
    const Json &body = json::requireObject(reply.body);
    auto data = body.find("data");
    const bool deleted = data != body.end() && data->is_boolean() && data->get<bool>();
    if (reply.status == 200 && deleted)
        co_return ApiResult<bool>::success(true);
    std::optional<bool> value;
    if (data != body.end() && data->is_boolean())
        value = data->get<bool>();
    // A reply without a "message" gives an empty text.
    co_return ApiResult<bool>::failureWithData(json::optionalString(body, "message").value_or(QString()), value);
}

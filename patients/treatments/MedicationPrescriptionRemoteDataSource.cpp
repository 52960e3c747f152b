#include "patients/treatments/MedicationPrescriptionRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

CurrentTreatments readTreatments(const Json &data)
{
    if (data.is_null() || (data.is_array() && data.empty()))
        return {};
    return replies::list<CurrentTreatment>(data, &CurrentTreatment::fromJson);
}

PrescriptionSummaries readSummaries(const Json &data)
{
    return replies::list<PrescriptionSummary>(data, &PrescriptionSummary::fromJson);
}

// The reply's "message" when there is a body to read it from: a 204 has none,
// and its failure must not turn into a reader error.
QString replyMessage(const ApiReply &reply)
{
    if (!reply.body.is_object())
        return {};
    auto message = reply.body.find("message");
    return message != reply.body.end() && message->is_string() ? message->get<QString>() : QString();
}

// The boolean replies of a line deletion or a stopped treatment: HTTP 200 and
// "data" true, or the reply's message with its "data" where it is a boolean.
ApiResult<bool> lineReply(const ApiReply &reply)
{
    const std::optional<bool> value = writeoutcome::doneFlagOf(reply.body);
    if (reply.status == 200 && value == true)
        return ApiResult<bool>::success(true);
    const QString message = replyMessage(reply);
    // A success whose "data" is not true did nothing: told in the server's words, or ours.
    if (value != true && reply.status >= 200 && reply.status < 300)
        return writeoutcome::doneOrFailure(ApiResult<bool>::success(false),
                                           message.isEmpty() ? writeoutcome::nothingDoneMessage() : message);
    return ApiResult<bool>::failureWithData(message, value);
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

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::stopTreatment(qint64 lineId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(
        QStringLiteral("/api/v1/medicalPrescriptions/line/%1/stop-treatment").arg(lineId), OrderedJson::object());
    co_return lineReply(reply);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::deleteMedicationPrescription(qint64 id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/medicalPrescriptions/%1").arg(id));
    co_return lineReply(reply);
}

QCoro::Task<ApiResult<PrescriptionSummary>> MedicationPrescriptionRemoteDataSource::fetchMedicationPrescription(qint64 id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medicalPrescriptions/%1").arg(id));
    if (reply.status != 200)
        co_return ApiResult<PrescriptionSummary>::failureWithData(replyMessage(reply), std::nullopt);
    const Json &body = json::requireObject(reply.body);
    co_return ApiResult<PrescriptionSummary>::success(PrescriptionSummary::fromJson(json::require(body, "data")));
}

QCoro::Task<ApiResult<PrescriptionSummaries>>
MedicationPrescriptionRemoteDataSource::fetchPatientPrescriptions(qint64 patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(QStringLiteral("/api/v1/medicalPrescriptions/patient/%1").arg(patientId));
    if (reply.status != 200)
        co_return ApiResult<PrescriptionSummaries>::failureWithData(replyMessage(reply), std::nullopt);
    const Json &body = json::requireObject(reply.body);
    auto success = body.find("success");
    if (success != body.end() && success->is_boolean() && !success->get<bool>())
        co_return ApiResult<PrescriptionSummaries>::failureWithData(replyMessage(reply), std::nullopt);
    co_return ApiResult<PrescriptionSummaries>::success(readSummaries(json::require(body, "data")));
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::deletePrescriptionLine(qint64 lineId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/medicalPrescriptions/line/%1").arg(lineId));
    co_return lineReply(reply);
}

QCoro::Task<QStringList> MedicationPrescriptionRemoteDataSource::suggestPosology(qint64 medicationId, QString text)
{
    // A text of dots alone would change the path itself, and so would some
    // that only start with a dot (".5", typed on the way to ".5 comprimé"),
    // followed as it is by the medication: such a text is never sent.
    if (isDotsOnly(text) || !travelsAsTyped(text))
        co_return QStringList{};
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology/")
                                                 + pathSegment(text) + QLatin1Char('/')
                                                 + QString::number(medicationId));
    // A 204 has no body, so no suggestion to read.
    if (!reply.body.is_object() && reply.status != 200)
        co_return QStringList{};
    const Json &data = json::require(json::requireObject(reply.body), "data");
    if (!data.is_array())
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « data » devrait être une liste."));
    QStringList suggestions;
    suggestions.reserve(qsizetype(data.size()));
    for (const Json &item : data)
        suggestions.append(json::toString(item, "suggestion de posologie"));
    co_return suggestions;
}

#include "prescriptions/medication/MedicationTemplateRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

// Only "succeeded": false refuses; a reply without it is read as a success.
// A 204 has no body to read a refusal from.
template<typename T, typename Parse>
ApiResult<T> unlessRefused(const ApiReply &reply, Parse parse)
{
    if (!reply.body.is_object() && reply.status != 200)
        return ApiResult<T>::emptyFailure();
    const Json &body = json::requireObject(reply.body);
    auto succeeded = body.find("succeeded");
    if (succeeded != body.end() && succeeded->is_boolean() && !succeeded->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return ApiResult<T>::success(parse(json::require(body, "data")));
}

PrescriptionTemplates readTemplateEntries(const Json &data)
{
    return replies::list<PrescriptionTemplate>(data, &PrescriptionTemplate::fromJson);
}

qint64 readNewTemplateId(const Json &data)
{
    return json::toInt64(data, "data");
}

} // namespace

QCoro::Task<ApiResult<PrescriptionTemplates>> MedicationTemplateRemoteDataSource::searchMedicationTemplates(QString query)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(query))
        co_return ApiResult<PrescriptionTemplates>::success(PrescriptionTemplates{});
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(QStringLiteral("/api/v1/ModelMedicalPrescriptions/search/") + pathSegment(query));
    co_return unlessRefused<PrescriptionTemplates>(reply, &readTemplateEntries);
}

QCoro::Task<ApiResult<MedicationTemplate>> MedicationTemplateRemoteDataSource::fetchMedicationTemplate(qint64 templateId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/ModelMedicalPrescriptions/%1").arg(templateId));
    co_return unlessRefused<MedicationTemplate>(reply, &MedicationTemplate::fromJson);
}

QCoro::Task<ApiResult<qint64>>
MedicationTemplateRemoteDataSource::createMedicationTemplate(MedicationTemplate medicationTemplate)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(QStringLiteral("/api/v1/ModelMedicalPrescriptions/create"), medicationTemplate.toJson());
    co_return writeoutcome::newIdOrFailure(unlessRefused<qint64>(reply, &readNewTemplateId),
                                      QStringLiteral("Le serveur n'a pas enregistré le modèle."));
}

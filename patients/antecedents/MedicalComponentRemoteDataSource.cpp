#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

QString replyMessage(const Json &body)
{
    return json::optionalString(body, "message").value_or(QString());
}

// The update and delete form: "data" true is done; anything else is a
// refusal told in the back-end's "message", or in `notDone` when it sends none.
ApiResult<bool> readBooleanReply(const ApiReply &reply, const QString &notDone)
{
    const Json &body = json::requireObject(reply.body);
    ApiResult<bool> result = writeoutcome::flagOutcome(ApiResult<bool>::success(), body, notDone);
    if (!result.succeeded && !replyMessage(body).trimmed().isEmpty())
        result.messages = {replyMessage(body)};
    return result;
}

} // namespace

QCoro::Task<ApiResult<MedicalComponentCategories>>
MedicalComponentRemoteDataSource::fetchPatientMedicalComponents(int patientId, int componentType)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/patients/%1/medical-components/%2").arg(patientId).arg(componentType));
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    MedicalComponentCategories categories;
    if (data.is_null() || (data.is_array() && data.empty()))
        co_return ApiResult<MedicalComponentCategories>::success(categories);
    for (const MedicalComponentCategory &category :
         replies::list<MedicalComponentCategory>(data, &MedicalComponentCategory::fromJson))
        categories.append(std::make_shared<MedicalComponentCategory>(category));
    co_return ApiResult<MedicalComponentCategories>::success(categories);
}

QCoro::Task<ApiResult<int>> MedicalComponentRemoteDataSource::createMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/medicalComponents/create"), component.toJson());
    const Json &body = json::requireObject(reply.body);
    // 0 and -1 alike name no antecedent, and neither does no number: nothing
    // was added. The back-end's "message" says why when it gives one.
    ApiResult<int> result =
        writeoutcome::newIdOutcome(ApiResult<int>::success(), body, QStringLiteral("L'antécédent n'a pas été ajouté."));
    if (!result.succeeded && !replyMessage(body).trimmed().isEmpty())
        result.messages = {replyMessage(body)};
    if (!result.succeeded)
        result.data = 0;
    co_return result;
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::updateMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(QStringLiteral("/api/v1/medicalComponents/update"), component.toJson());
    co_return readBooleanReply(reply, QStringLiteral("L'antécédent n'a pas été modifié."));
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::deleteMedicalComponent(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/medicalComponents/delete/%1").arg(id));
    co_return readBooleanReply(reply, QStringLiteral("L'antécédent n'a pas été supprimé."));
}

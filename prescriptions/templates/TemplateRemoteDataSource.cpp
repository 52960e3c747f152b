#include "prescriptions/templates/TemplateRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace templatereplies {

bool refused(const Json &body)
{
    const auto it = body.find("succeeded");
    return it != body.end() && it->is_boolean() && !it->get<bool>();
}

} // namespace templatereplies

namespace {

bool templateDataFlag(const Json &body)
{
    const Json &data = json::require(body, "data");
    if (!data.is_boolean())
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « data » devrait être un booléen."));
    return data.get<bool>();
}

} // namespace

QCoro::Task<ApiResult<QList<DocumentTemplate>>> TemplateRemoteDataSource::getDocumentTemplates()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/Administrations/models-documents"));
    const Json &body = json::requireObject(reply.body);
    if (templatereplies::refused(body))
        co_return ApiResult<QList<DocumentTemplate>>::failureWithMessages(replies::messagesOf(body));
    co_return ApiResult<QList<DocumentTemplate>>::success(
        replies::list<DocumentTemplate>(json::require(body, "data"), DocumentTemplate::fromJson));
}

QCoro::Task<ApiResult<>> TemplateRemoteDataSource::createPrescriptionTemplate(PrescriptionTemplate item,
                                                                             QString resource)
{
    attachBearerToken();
    const QString path = QStringLiteral("/api/v1/") + resource + QStringLiteral("/create");
    const ApiReply reply = co_await client().post(path, item.toJson());
    const Json &body = json::requireObject(reply.body);
    if (templatereplies::refused(body))
        co_return ApiResult<>::failureWithMessages(replies::messagesOf(body));
    // The new template's identifier is not needed, but a 0 or a false says none was made.
    if (const auto data = body.find("data"); data != body.end()
        && ((data->is_boolean() && !data->get<bool>()) || (json::isInteger(*data) && json::toInt64(*data, "data") <= 0)))
        co_return ApiResult<>::failure(QStringLiteral("Le serveur n'a pas enregistré le modèle."));
    co_return ApiResult<>::success();
}

QCoro::Task<ApiResult<bool>> TemplateRemoteDataSource::updatePrescriptionTemplate(qint64 id, QString title,
                                                                                 QString model, QString prescription,
                                                                                 QString resource)
{
    attachBearerToken();
    OrderedJson request;
    request["id"] = id;
    request["title"] = title;
    request["model"] = model;
    request["prescription"] = prescription;
    const QString path = QStringLiteral("/api/v1/") + resource + QStringLiteral("/update");
    const ApiReply reply = co_await client().put(path, request);
    const Json &body = json::requireObject(reply.body);
    if (templatereplies::refused(body))
        co_return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
    // The back-end answers false when it changed nothing (the template is gone, for one).
    co_return writeoutcome::doneOrFailure(ApiResult<bool>::success(templateDataFlag(body)),
                                     QStringLiteral("Le modèle n'a pas été modifié : il n'existe peut-être plus."));
}

QCoro::Task<ApiResult<bool>> TemplateRemoteDataSource::deletePrescriptionTemplate(qint64 id, QString resource)
{
    attachBearerToken();
    const QString path = QStringLiteral("/api/v1/") + resource + QStringLiteral("/delete/") + QString::number(id);
    const ApiReply reply = co_await client().del(path);
    const Json &body = json::requireObject(reply.body);
    if (templatereplies::refused(body))
        co_return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
    co_return writeoutcome::doneOrFailure(ApiResult<bool>::success(templateDataFlag(body)),
                                     QStringLiteral("Le modèle n'a pas été supprimé : il n'existe peut-être plus."));
}

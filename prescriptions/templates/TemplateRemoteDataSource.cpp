#include "prescriptions/templates/TemplateRemoteDataSource.h"

QCoro::Task<ApiResult<QList<DocumentTemplate>>> TemplateRemoteDataSource::getDocumentTemplates()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/Administrations/models-documents"));
    co_return templatereplies::documentTemplates(reply);
}

QCoro::Task<ApiResult<>> TemplateRemoteDataSource::createPrescriptionTemplate(PrescriptionTemplate item,
                                                                             QString resource)
{
    attachBearerToken();
    const QString path = QStringLiteral("/api/v1/") + resource + QStringLiteral("/create");
    const ApiReply reply = co_await client().post(path, item.toJson());
    co_return templatereplies::creation(reply);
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
    co_return templatereplies::update(reply);
}

QCoro::Task<ApiResult<bool>> TemplateRemoteDataSource::deletePrescriptionTemplate(qint64 id, QString resource)
{
    attachBearerToken();
    const QString path = QStringLiteral("/api/v1/") + resource + QStringLiteral("/delete/") + QString::number(id);
    const ApiReply reply = co_await client().del(path);
    co_return templatereplies::deletion(reply);
}

/*
 * Sends the template calls and hands each reply to templatereplies, which tells a success from a
 * failure. Each method attaches the bearer token, awaits one request and converts its reply; the
 * writes find their path through the kind's resource word. The methods share the client and keep
 * no state of their own between calls.
 */
#include "prescriptions/templates/TemplateRemoteDataSource.h"

#include "prescriptions/Requests.h"

QCoro::Task<ApiResult<QList<DocumentTemplate>>> TemplateRemoteDataSource::getDocumentTemplates()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(prescriptionrequests::documentTemplates);
    co_return templatereplies::documentTemplates(reply);
}

// The arguments are taken by value because the coroutine still uses them after it starts; a
// reference could outlive its caller's string.
QCoro::Task<ApiResult<>> TemplateRemoteDataSource::createPrescriptionTemplate(PrescriptionTemplate item,
                                                                             QString resource)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(prescriptionrequests::templateRequestsOf(resource).create, item.toJson());
    co_return templatereplies::creation(reply);
}

QCoro::Task<ApiResult<bool>> TemplateRemoteDataSource::updatePrescriptionTemplate(qint64 id, QString title,
                                                                                 QString model, QString prescription,
                                                                                 QString resource)
{
    attachBearerToken();
    // The body carries no document kind: the path chosen from `resource` is what tells it.
    OrderedJson request;
    request["id"] = id;
    request["title"] = title;
    request["model"] = model;
    request["prescription"] = prescription;
    const ApiReply reply = co_await client().put(prescriptionrequests::templateRequestsOf(resource).update, request);
    co_return templatereplies::update(reply);
}

QCoro::Task<ApiResult<bool>> TemplateRemoteDataSource::deletePrescriptionTemplate(qint64 id, QString resource)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(prescriptionrequests::templateRequestsOf(resource).deletion, {id});
    co_return templatereplies::deletion(reply);
}

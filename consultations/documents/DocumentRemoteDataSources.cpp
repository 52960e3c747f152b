#include "consultations/documents/DocumentRemoteDataSources.h"

namespace {

// Only HTTP 200 counts; another 2xx raises with what the reply says.
ApiResult<bool> deletedWhen200(const ApiReply &reply)
{
    if (reply.status == 200)
        return ApiResult<bool>::success(true);
    QStringList messages;
    if (reply.body.is_object()) {
        try {
            messages = replies::messagesOf(reply.body);
        } catch (...) {
        }
    }
    throw RaisedFailure(messages);
}

} // namespace

QCoro::Task<ApiResult<bool>> DentalCareRemoteDataSource::deleteDentalCare(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/dentalCares/%1").arg(id));
    co_return deletedWhen200(reply);
}

QCoro::Task<ApiResult<bool>> ExternalDocumentRemoteDataSource::deleteExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/externalDocuments/%1").arg(id));
    const Json &body = json::requireObject(reply.body);
    if (json::requireBool(body, "succeeded"))
        co_return ApiResult<bool>::success(true);
    co_return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
}

QCoro::Task<ApiResult<ExternalDocument>> ExternalDocumentRemoteDataSource::fetchExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/externalDocuments/%1").arg(id));
    co_return replies::envelope<ExternalDocument>(reply, &ExternalDocument::fromJson);
}

QCoro::Task<ApiResult<bool>> TextPrescriptionRemoteDataSource::deletePrescription(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(m_deletePrefix + QString::number(id));
    co_return deletedWhen200(reply);
}

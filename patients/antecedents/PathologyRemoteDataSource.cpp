#include "patients/antecedents/PathologyRemoteDataSource.h"

QCoro::Task<ApiResult<QList<Pathology>>> PathologyRemoteDataSource::searchPathologies(QString text)
{
    if (isDotsOnly(text))
        co_return ApiResult<QList<Pathology>>::success(QList<Pathology>());
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/pathologies/autocomplete/") + pathSegment(text));
    const Json &body = json::requireObject(reply.body);
    co_return ApiResult<QList<Pathology>>::success(
        replies::list<Pathology>(json::require(body, "data"), &Pathology::fromJson));
}

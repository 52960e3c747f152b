#include "patients/antecedents/PathologyRemoteDataSource.h"

#include "patients/antecedents/AntecedentReplies.h"

QCoro::Task<ApiResult<QList<Pathology>>> PathologyRemoteDataSource::searchPathologies(QString text)
{
    if (isDotsOnly(text))
        co_return ApiResult<QList<Pathology>>::success(QList<Pathology>());
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/pathologies/autocomplete/") + pathSegment(text));
    co_return antecedentreplies::pathologies(reply);
}

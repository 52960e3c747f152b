/*
 * Runs the pathology search, answering a text made only of dots with an empty success before any
 * request is sent.
 */
#include "patients/antecedents/PathologyRemoteDataSource.h"

#include "patients/Requests.h"
#include "patients/antecedents/AntecedentReplies.h"

QCoro::Task<ApiResult<QList<Pathology>>> PathologyRemoteDataSource::searchPathologies(QString text)
{
    // As a path segment, ".." would mean the parent path and not a search text.
    if (isDotsOnly(text))
        co_return ApiResult<QList<Pathology>>::success(QList<Pathology>());
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::pathologies, {text});
    co_return antecedentreplies::pathologies(reply);
}

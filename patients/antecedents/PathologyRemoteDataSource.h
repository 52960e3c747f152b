#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/antecedents/Pathology.h"

#include <QList>

// The pathology search; its errors reach the caller.
class PathologyRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/pathologies/autocomplete/<text>", the text as one path
    // segment. A text of dots alone is not sent: nothing matches it.
    QCoro::Task<ApiResult<QList<Pathology>>> searchPathologies(QString text);
};

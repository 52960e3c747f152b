#pragma once

#include "frame/net/ApiResult.h"

#include <QString>

// A write the back-end answered with success but whose "data" says that
// nothing was done (false, or 0 where a new identifier was expected) is a
// failure: the form keeps its content and nothing leaves a list. Each data
// source turns such a reply into one with its own French text.
namespace writeoutcome {

inline QString nothingDoneMessage()
{
    return QStringLiteral("Le serveur a répondu sans effectuer l'opération : rien n'a été enregistré.");
}

inline ApiResult<bool> doneOrFailure(ApiResult<bool> result, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && result.data && !*result.data) {
        ApiResult<bool> refused = ApiResult<bool>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return result;
}

template<typename Id>
ApiResult<Id> newIdOrFailure(ApiResult<Id> result, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && (!result.data || *result.data <= 0)) {
        ApiResult<Id> refused = ApiResult<Id>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return result;
}

} // namespace writeoutcome

#pragma once

#include "frame/core/AppError.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Json.h"

#include <QString>
#include <QStringList>

#include <concepts>

// A write the back-end answered with success but whose "data" says that
// nothing was done (false, or 0 where a new identifier was expected) is a
// failure: the form keeps its content and nothing leaves a list. Every write's
// reply goes through one of these readers once its data source has read the
// envelope; each data source names the failure in its own French words.
namespace writeoutcome {

inline QString nothingDoneMessage()
{
    return QStringLiteral("Le serveur a répondu sans effectuer l'opération\u00a0: rien n'a été enregistré.");
}

// What a write's data says: true was done, false was not; an identifier is a
// record only when positive (0 and -1 are how back-ends say "none").
inline bool saysDone(bool done)
{
    return done;
}

template<std::integral Id>
    requires(!std::same_as<Id, bool>)
bool saysDone(Id id)
{
    return id > 0;
}

// The flag a write's reply carries in its "data": none when the body is no
// object or its "data" is absent or no boolean. Read as
// `doneFlagOf(body).value_or(true)` where a done write may answer without one.
std::optional<bool> doneFlagOf(const Json &body);

// A refusal is told with the back-end's words; when it sends none (or only
// blanks), with `reason`, so a toast never opens empty.
template<typename T>
ApiResult<T> refusalWithReason(ApiResult<T> result, const QString &reason)
{
    if (result.succeeded)
        return result;
    for (const QString &message : std::as_const(result.messages))
        if (!message.trimmed().isEmpty())
            return result;
    result.messages = {reason};
    return result;
}

// A success whose data says nothing was done becomes a failure with
// `message`, keeping the reply's status code. An absent value passes for a
// flag (some back-ends answer a done write with no data) but not for a new
// identifier, which the caller needs.
inline ApiResult<bool> doneOrFailure(ApiResult<bool> result, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && result.data && !*result.data) {
        // The flag stays as the back-end sent it, for callers that read it.
        ApiResult<bool> refused = ApiResult<bool>::failureWithData(message, false);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return refusalWithReason(std::move(result), message);
}

template<typename Id>
ApiResult<Id> newIdOrFailure(ApiResult<Id> result, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && (!result.data || !saysDone(*result.data))) {
        ApiResult<Id> refused = ApiResult<Id>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return refusalWithReason(std::move(result), message);
}

// A success whose value holds a new identifier (`idOf` reads it) that names
// no record becomes a failure with `message`.
template<typename T, typename IdOf>
ApiResult<T> newRecordOrFailure(ApiResult<T> result, IdOf idOf, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && (!result.data || !saysDone(idOf(*result.data)))) {
        ApiResult<T> refused = ApiResult<T>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return refusalWithReason(std::move(result), message);
}

// The raising form's counterpart: a new identifier that names no record
// raises `message`, which the use case turns into its failure.
template<typename Id>
Id newIdOrRaise(Id id, const QString &message = nothingDoneMessage())
{
    if (!saysDone(id))
        throw AppError(message);
    return id;
}

} // namespace writeoutcome

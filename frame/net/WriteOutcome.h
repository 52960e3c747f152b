#pragma once

#include "frame/core/AppError.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Json.h"
#include "frame/net/Replies.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <type_traits>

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
// object or its "data" is absent or no boolean.
std::optional<bool> doneFlagOf(const Json &body);

// What a write's "data" says was done, read the one way every write reads
// it: a flag only when it is true, a new identifier only when it is a whole
// number above 0. A "data" absent or null says nothing was done: a back-end
// that did the work says so. One of another type raises, as every strict
// reader does.
bool flagSaysDone(const Json &body);
std::optional<qint64> newIdIn(const Json &body);
// The same for an identifier kept as an int: one beyond that range raises,
// as the readers do, rather than being cut to another record's number.
std::optional<int> newIntIdIn(const Json &body);

// Whether a write's reply carries no "data" at all (absent or null): read
// before a reader that needs one, it is a write that says nothing of what
// was done.
bool saysNothing(const Json &body);

// The envelope of a write's reply without its "data", which the outcome
// readers below read from the body. The envelope form: "succeeded" true is a
// success, else a refusal with its "messages".
template<typename T>
ApiResult<T> envelopeOf(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body))
        return ApiResult<T>::success();
    return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
}

// The copy form: "succeeded", "messages" and an integer "code" always.
template<typename T>
ApiResult<T> envelopeCopyOf(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    const bool ok = replies::succeeded(body);
    const int code = json::requireInt(body, "code");
    return ApiResult<T>{replies::messagesOf(body), ok, std::nullopt, code};
}

// The raising form: raises unless "succeeded" is true, as replies::raising
// does, and gives the body whose "data" the outcome readers read.
inline const Json &raiseUnlessSucceeded(const ApiReply &reply, replies::RaiseJoin join)
{
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body))
        return body;
    const QStringList messages = replies::messagesOf(body);
    if (join == replies::RaiseJoin::Comma)
        throw RaisedFailure(messages.join(QLatin1Char(',')));
    throw RaisedFailure(messages);
}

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

// A success whose data says nothing was done, or says nothing at all,
// becomes a failure with `message`, keeping the reply's status code.
inline ApiResult<bool> doneOrFailure(ApiResult<bool> result, const QString &message = nothingDoneMessage())
{
    if (result.succeeded && !result.data) {
        ApiResult<bool> refused = ApiResult<bool>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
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

// A write whose envelope the data source has read (succeeded, messages,
// code) and whose body's "data" is its flag: done only as flagSaysDone says.
inline ApiResult<bool> flagOutcome(ApiResult<bool> envelope, const Json &body,
                                   const QString &message = nothingDoneMessage())
{
    if (envelope.succeeded)
        envelope.data = flagSaysDone(body);
    return doneOrFailure(std::move(envelope), message);
}

// The same for a write whose "data" is the new record's identifier.
template<typename Id>
ApiResult<Id> newIdOutcome(ApiResult<Id> envelope, const Json &body, const QString &message = nothingDoneMessage())
{
    if (envelope.succeeded) {
        if constexpr (std::is_same_v<Id, int>) {
            envelope.data = newIntIdIn(body);
        } else {
            const std::optional<qint64> id = newIdIn(body);
            envelope.data = id ? std::optional<Id>(Id(*id)) : std::nullopt;
        }
    }
    return newIdOrFailure(std::move(envelope), message);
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

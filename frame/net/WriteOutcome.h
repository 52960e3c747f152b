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
// failure: the form keeps its content and nothing leaves a list. A "data"
// absent or null says nothing was done too: a back-end that did the work
// says so. A "data" of another type (a text where a flag was expected, a
// list where an identifier was) is no answer at all: it raises, as every
// strict reader does, and takes the error path of the data source or use
// case that guards the write (a failure that says the reply is invalid);
// it is never read as "nothing done", which may be untrue.
//
// This is the one place that reads a write's "data": every data source hands
// its write's reply here once it has read the envelope, and names the
// failure in its own French words. What a write gives back (its success,
// its flag, its new identifier) is then what was done: callers do not check
// it again.
namespace writeoutcome {

inline QString nothingDoneMessage()
{
    return QStringLiteral("Le serveur a répondu sans effectuer l'opération : rien n'a été enregistré.");
}

// How a write's "data" gives the new record's identifier: a whole number,
// or decimal digits in a text (which a number also satisfies).
enum class IdForm { Number, DecimalText };

namespace detail {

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

bool flagSaysDone(const Json &body);
std::optional<qint64> newIdIn(const Json &body, IdForm form);
// The same for an identifier kept as an int: one beyond that range raises,
// rather than being cut to another record's number.
std::optional<int> newIntIdIn(const Json &body, IdForm form);
// Whether "data" is absent or null.
bool saysNothing(const Json &body);

} // namespace detail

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

namespace detail {

// A success whose data says nothing was done, or says nothing at all,
// becomes a failure with `message`, keeping the reply's status code.
inline ApiResult<bool> doneOrFailure(ApiResult<bool> result, const QString &message)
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

template<typename T, typename IdOf>
ApiResult<T> madeOrFailure(ApiResult<T> result, IdOf idOf, const QString &message)
{
    if (result.succeeded && (!result.data || !saysDone(idOf(*result.data)))) {
        ApiResult<T> refused = ApiResult<T>::failure(message);
        refused.statusCode = result.statusCode;
        return refused;
    }
    return refusalWithReason(std::move(result), message);
}

} // namespace detail

// A write whose envelope the data source has read (succeeded, messages,
// code) and whose body's "data" is its flag: done only when it is true.
inline ApiResult<bool> flagOutcome(ApiResult<bool> envelope, const Json &body,
                                   const QString &message = nothingDoneMessage())
{
    if (envelope.succeeded)
        envelope.data = detail::flagSaysDone(body);
    return detail::doneOrFailure(std::move(envelope), message);
}

// The same for a write whose "data" is the new record's identifier: done
// only when it is a whole number above 0.
template<typename Id>
ApiResult<Id> newIdOutcome(ApiResult<Id> envelope, const Json &body, const QString &message = nothingDoneMessage(),
                           IdForm form = IdForm::Number)
{
    if (envelope.succeeded) {
        if constexpr (std::is_same_v<Id, int>) {
            envelope.data = detail::newIntIdIn(body, form);
        } else {
            const std::optional<qint64> id = detail::newIdIn(body, form);
            envelope.data = id ? std::optional<Id>(Id(*id)) : std::nullopt;
        }
    }
    return detail::madeOrFailure(std::move(envelope), [](Id id) { return id; }, message);
}

// A write whose "data" is either true or the new record's identifier, and
// whose caller needs neither.
ApiResult<> madeOutcome(ApiResult<> envelope, const Json &body, const QString &message = nothingDoneMessage());

// A write whose "data" is a record (`parse` reads it) holding the new
// identifier (`idOf` gives it): done only when that identifier names one.
template<typename T, typename Parse, typename IdOf>
ApiResult<T> recordOutcome(ApiResult<T> envelope, const Json &body, Parse parse, IdOf idOf,
                           const QString &message = nothingDoneMessage())
{
    if (envelope.succeeded && !detail::saysNothing(body))
        envelope.data = parse(json::requireObject(body).at("data"));
    return detail::madeOrFailure(std::move(envelope), idOf, message);
}

// The raising form's counterpart: the new identifier of a write whose body
// raiseUnlessSucceeded gave; one that names no record raises `message`,
// which the use case turns into its failure.
int newIdOrRaise(const Json &body, const QString &message = nothingDoneMessage());

// The flag a refused write carries in its "data", for the callers that read
// a refusal's data: none when "data" is no boolean.
std::optional<bool> refusalFlag(const Json &body);

} // namespace writeoutcome

#pragma once

#include "frame/core/AppError.h"
#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Json.h"

#include <QList>
#include <QStringList>

// The ways a data source reads a reply into a result; each operation keeps to
// one of them. The item reader raises on a missing key or a value of the
// wrong type, and that error takes the caller's error path. Nothing here
// needs a network or an event loop, so the fuzzing targets run it as is.
namespace replies {

// Only the boolean true counts as success.
bool succeeded(const Json &body);
QStringList messagesOf(const Json &body); // strict: "messages" must be a list of texts

// Envelope form: "succeeded" true → success(parsed "data"), else failureWithMessages("messages").
template<typename T, typename Parse>
ApiResult<T> envelope(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    if (succeeded(body))
        return ApiResult<T>::success(parse(json::require(body, "data")));
    return ApiResult<T>::failureWithMessages(messagesOf(body));
}

// Copy form: "succeeded", "messages" and an integer "code" always; "data" when succeeded.
template<typename T, typename Parse>
ApiResult<T> envelopeCopy(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    const bool ok = succeeded(body);
    const int code = json::requireInt(body, "code");
    QStringList messages = messagesOf(body);
    std::optional<T> data;
    if (ok)
        data = parse(json::require(body, "data"));
    return ApiResult<T>{std::move(messages), ok, std::move(data), code};
}

// Marked form: as the envelope form, with status code 200 on success.
template<typename T, typename Parse>
ApiResult<T> envelopeMarked(const ApiReply &reply, Parse parse)
{
    ApiResult<T> result = envelope<T>(reply, parse);
    if (result.succeeded)
        result.statusCode = 200;
    return result;
}

// HTTP-status form: exactly 200 → success(parsed "data"); else the failure the operation names.
enum class StatusFailure { WithMessageAndData, Empty, WithMessages };

template<typename T, typename Parse>
ApiResult<T> byStatus(const ApiReply &reply, Parse parse, StatusFailure failure)
{
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200)
        return ApiResult<T>::success(parse(json::require(body, "data")));
    switch (failure) {
    case StatusFailure::WithMessageAndData: {
        const QString message = json::optionalString(body, "message").value_or(QString());
        std::optional<T> data;
        if (body.contains("data") && !body["data"].is_null())
            data = parse(body["data"]);
        return ApiResult<T>::failureWithData(message, std::move(data));
    }
    case StatusFailure::Empty:
        return ApiResult<T>::emptyFailure();
    case StatusFailure::WithMessages:
        return ApiResult<T>::failureWithMessages(messagesOf(body));
    }
    return ApiResult<T>::emptyFailure();
}

// Raising form: success gives the bare value; a refusal raises "Exception: …".
enum class RaiseJoin { Comma, AsList };

template<typename T, typename Parse>
T raising(const ApiReply &reply, Parse parse, RaiseJoin join)
{
    const Json &body = json::requireObject(reply.body);
    if (succeeded(body))
        return parse(json::require(body, "data"));
    const QStringList messages = messagesOf(body);
    if (join == RaiseJoin::Comma)
        throw RaisedFailure(messages.join(QLatin1Char(',')));
    throw RaisedFailure(messages);
}

// Data-only form: "data" parsed without looking at "succeeded".
template<typename T, typename Parse>
ApiResult<T> dataOnly(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    return ApiResult<T>::success(parse(json::require(body, "data")));
}

// A page of items; the six paging keys are required. The server's messages
// are not read: a page carries one empty message.
template<typename T, typename ParseItem>
PagedApiResult<T> paged(const ApiReply &reply, ParseItem parseItem, bool readSucceeded = true)
{
    const Json &body = json::requireObject(reply.body);
    PagedApiResult<T> page;
    page.currentPage = json::requireInt(body, "currentPage");
    page.totalPages = json::requireInt(body, "totalPages");
    page.totalCount = json::requireInt(body, "totalCount");
    page.pageSize = json::requireInt(body, "pageSize");
    page.hasPreviousPage = json::requireBool(body, "hasPreviousPage");
    page.hasNextPage = json::requireBool(body, "hasNextPage");
    page.succeeded = readSucceeded ? succeeded(body) : true;
    page.messages = {QString()};
    if (page.succeeded) {
        const Json &items = json::requireArray(body, "data");
        page.data.reserve(qsizetype(items.size()));
        for (const Json &item : items)
            page.data.append(parseItem(item));
    }
    return page;
}

// A list of objects read one by one with the item reader.
template<typename T, typename ParseItem>
QList<T> list(const Json &value, ParseItem parseItem)
{
    if (!value.is_array())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être une liste."));
    QList<T> items;
    items.reserve(qsizetype(value.size()));
    for (const Json &item : value)
        items.append(parseItem(item));
    return items;
}

} // namespace replies

#pragma once

#include "frame/net/ApiClient.h"
#include "frame/net/ApiResult.h"

#include <memory>

// Base of every remote data source: it owns one ApiClient, made by
// initApiClient (or initApiClientLongTimeout for the long uploads).
class RemoteDataSource
{
public:
    virtual ~RemoteDataSource();

    void initApiClient();
    void initApiClientLongTimeout();

    // Copies the stored token into this client's "authorization" header; the
    // first step of every authenticated request.
    void attachBearerToken();

    // Raises when used before initApiClient.
    ApiClient &client();
    bool hasClient() const { return bool(m_client); }

private:
    std::unique_ptr<ApiClient> m_client;
};

// The ways a data source reads a reply into a result. The Part of each
// operation names its form; the item reader raises on a missing key or a
// value of the wrong type, and that error takes the caller's error path.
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
        throw JsonError(QStringLiteral("Réponse du serveur invalide : « data » devrait être une liste."));
    QList<T> items;
    items.reserve(qsizetype(value.size()));
    for (const Json &item : value)
        items.append(parseItem(item));
    return items;
}

} // namespace replies

// Error paths, in one place. A guarded data source or a catching use case
// awaits the work inside these; nothing escapes them.
namespace guard {

// failure(error text), status 0.
template<typename T>
QCoro::Task<ApiResult<T>> asFailure(QCoro::Task<ApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<T>::failure(errorText(error));
}

// [error text], not succeeded, status 500: the usual answer of a use case.
template<typename T>
QCoro::Task<ApiResult<T>> asStatus500(QCoro::Task<ApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<T>{{errorText(error)}, false, std::nullopt, 500};
}

// A page that failed on the way: empty, counts 0, flags false, the error's text.
template<typename T>
QCoro::Task<PagedApiResult<T>> asEmptyPage(QCoro::Task<PagedApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    co_return PagedApiResult<T>::fromError(errorText(error));
}

// A raising data source's bare value wrapped by its repository.
template<typename T>
QCoro::Task<ApiResult<T>> wrapValue(QCoro::Task<T> work)
{
    std::exception_ptr error;
    try {
        T value = co_await std::move(work);
        co_return ApiResult<T>::success(std::move(value));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<T>::failure(errorText(error));
}

} // namespace guard

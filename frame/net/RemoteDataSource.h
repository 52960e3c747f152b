#pragma once

#include "frame/net/ApiClient.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Replies.h"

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

// Error paths, in one place. A guarded data source or a catching use case
// awaits the work inside these; nothing escapes them.
namespace guard {

// Whether an error leaves a request's outcome unknown: it went out, or may
// have, and no answer came back (a time-out, a lost connection), as opposed to
// a refusal, an unreadable answer or an address never tried.
bool leftUnanswered(const std::exception_ptr &error);

// failure(error text), status 0, marked when the error left it unanswered.
template<typename T>
ApiResult<T> failureOf(const std::exception_ptr &error)
{
    ApiResult<T> result = ApiResult<T>::failure(errorText(error));
    result.unanswered = leftUnanswered(error);
    return result;
}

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
    co_return failureOf<T>(error);
}

// A raising request whose answer never came answers so, marked, as a
// creation reads it; every other error still raises.
template<typename T>
QCoro::Task<ApiResult<T>> unansweredAsFailure(QCoro::Task<ApiResult<T>> work)
{
    std::exception_ptr error;
    try {
        co_return co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    if (!leftUnanswered(error))
        std::rethrow_exception(error);
    co_return failureOf<T>(error);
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
    co_return ApiResult<T>{{errorText(error)}, false, std::nullopt, 500, leftUnanswered(error)};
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
    co_return failureOf<T>(error);
}

} // namespace guard

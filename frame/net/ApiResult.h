#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The value type of results that carry nothing but their outcome.
struct NoValue
{
    bool operator==(const NoValue &) const = default;
};

// The outcome of every remote operation, handed up as a value: data sources
// build it, repositories pass it on, use cases catch into it, pages read it.
template<typename T = NoValue>
struct ApiResult
{
    QStringList messages;
    bool succeeded = false;
    std::optional<T> data;
    int statusCode = 0;
    // The request may have reached the back-end but no answer came back (a
    // time-out, a lost connection): for a write, its outcome is unknown, not
    // failed. Set only where a caught error is turned into this result.
    bool unanswered = false;

    static ApiResult success(std::optional<T> value = std::nullopt)
    {
        return {{}, true, std::move(value), 0};
    }
    static ApiResult successWithMessage(const QString &message, std::optional<T> value)
    {
        return {{message}, true, std::move(value), 0};
    }
    static ApiResult failure(const QString &message) { return {{message}, false, std::nullopt, 0}; }
    static ApiResult failureWithMessages(QStringList messages)
    {
        return {std::move(messages), false, std::nullopt, 0};
    }
    static ApiResult failureWithData(const QString &message, std::optional<T> value)
    {
        return {{message}, false, std::move(value), 0};
    }
    static ApiResult emptyFailure() { return {{}, false, std::nullopt, 0}; }

    static QCoro::Task<ApiResult> successAsync(T value) { co_return success(std::move(value)); }
    static QCoro::Task<ApiResult> failureAsync(QString message) { co_return failure(message); }

    // The server's messages as a toast shows them, one per line.
    QString joinedMessages(const QString &separator = QStringLiteral("\n")) const
    {
        return messages.join(separator);
    }
};

// One page of items. A type of its own: it has no status code.
template<typename T>
struct PagedApiResult
{
    QList<T> data;
    int currentPage = 0;
    int totalPages = 0;
    int totalCount = 0;
    int pageSize = 0;
    QStringList messages;
    bool succeeded = false;
    bool hasPreviousPage = false;
    bool hasNextPage = false;

    // The empty page of a request that failed on the way.
    static PagedApiResult fromError(const QString &text)
    {
        PagedApiResult page;
        page.messages = {text};
        return page;
    }
};

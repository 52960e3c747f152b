#pragma once

#include "frame/net/ApiClient.h"
#include "frame/net/ApiSettings.h"
#include "frame/storage/LocalStorageService.h"
#include "standin/StandinServer.h"
#include "tests/support/ScriptedSecretStore.h"
#include "tests/support/Waits.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTemporaryDir>

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A fresh application back-end for one test: the stand-in on a free loopback
// port, an empty registry, no root holder, the preferences in a temporary
// file and the token in a scripted credential store (persistent and working
// unless the test scripts it otherwise).
class StandinFixture
{
public:
    StandinFixture();
    ~StandinFixture();

    standin::StandinServer &server() { return *m_server; }
    // What the credential store is told to answer, and what it was asked.
    ScriptedSecretStore::State &secrets() { return *m_secrets; }
    // The same store's state, for a second store that the program itself makes.
    std::shared_ptr<ScriptedSecretStore::State> secretsHandle() const { return m_secrets; }
    LocalStorageService &storage();
    QString settingsPath() const;

    // Stores a valid token for a demo account, as a login would.
    void signInAs(const QString &userName);

    // The top-level widgets alive now that were not when the fixture was
    // made, once what was deleted later is gone: what the test function has
    // left behind. Each is named by its class, object name and title. The
    // fixture's end fails the test function on any, so a test keeps a window
    // past its fixture only by having made it before.
    static QStringList windowsLeftSince(const QList<QPointer<QWidget>> &before);
    QStringList windowsLeft() const { return windowsLeftSince(m_windowsBefore); }

private:
    QList<QPointer<QWidget>> m_windowsBefore;
    QTemporaryDir m_dir;
    std::unique_ptr<standin::StandinServer> m_server;
    std::shared_ptr<ScriptedSecretStore::State> m_secrets;
};

namespace testing {

// Counts the replies the client has received, whatever their outcome, for
// paths that start with `pathPrefix`. A test waits for a held answer to have
// landed on this count, never for a length of time.
class FinishedReplies
{
public:
    explicit FinishedReplies(QString pathPrefix)
        : m_context(std::make_unique<QObject>())
    {
        QObject::connect(ApiClient::network(), &QNetworkAccessManager::finished, m_context.get(),
                         [this, prefix = std::move(pathPrefix)](QNetworkReply *reply) {
                             if (reply->url().path().startsWith(prefix))
                                 ++m_count;
                         });
    }
    FinishedReplies(const FinishedReplies &) = delete;
    FinishedReplies &operator=(const FinishedReplies &) = delete;
    int count() const { return m_count; }

private:
    std::unique_ptr<QObject> m_context;
    int m_count = 0;
};

// The receive and connect time-outs of a test whose back-end stays silent on
// purpose: long enough that a real answer of the stand-in, on however busy a
// machine, never reaches them, so only the silence does. Where every step runs
// many times slower (the sanitizers' build), a request takes seconds to reach
// the stand-in and its answer seconds more: the time-out grows with the
// tests' waits, by half their factor, since every silent request waits it out.
inline int silenceTimeoutMs()
{
    static const int ms = 3000 * qMax(1, (waitScale() + 1) / 2);
    return ms;
}

// How long a test waits for what comes once a request of it has timed out on
// purpose (its silence, then the reading back and the screens that follow).
inline int pastSilenceMs()
{
    return 6 * defaultWaitMs();
}

// A route of the stand-in's list, "POST /api/v1/…", as its method and pattern.
struct SplitRoute
{
    QByteArray method;
    QString pattern;
};
inline SplitRoute splitRoute(const QString &route)
{
    const qsizetype space = route.indexOf(QLatin1Char(' '));
    return {route.left(space).toLatin1(), route.mid(space + 1)};
}

// Where a table of routes and the stand-in disagree: a served route of the
// kind the table covers that it does not list, a listed route no longer
// served, a route listed twice. Empty when they agree, so a route added to
// the stand-in later fails the table until it is given its row.
inline QStringList routeTableMismatches(const QStringList &served, const QStringList &listed,
                                        const std::function<bool(const QString &)> &covers)
{
    QStringList wrong;
    for (const QString &route : served)
        if (covers(route) && !listed.contains(route))
            wrong << QStringLiteral("not in the table: ") + route;
    for (const QString &route : listed)
        if (!served.contains(route))
            wrong << QStringLiteral("not served: ") + route;
    if (QSet<QString>(listed.begin(), listed.end()).size() != listed.size())
        wrong << QStringLiteral("a route listed twice");
    return wrong;
}

// The two ways a creation's answer never comes before the client gives up:
// the request was stored and its answer is held back, or it never reached the
// back-end. The rows of a `bool arrived` column.
inline void addArrivalRows()
{
    QTest::addColumn<bool>("arrived");
    QTest::newRow("stored, answer late") << true;
    QTest::newRow("never reached the back-end") << false;
}

// The next request to `pattern` goes unanswered as `arrived` says, and the
// client's time-outs are short enough for the test to see them end.
inline void answerNextTooLate(standin::StandinServer &server, const QByteArray &method, const QString &pattern,
                              bool arrived)
{
    ApiSettings::overrideTimeouts(silenceTimeoutMs(), silenceTimeoutMs(), silenceTimeoutMs());
    standin::Failure late;
    late.held = arrived;
    late.silent = !arrived;
    late.times = 1;
    server.fail(method, pattern, late);
}

} // namespace testing

namespace testing::detail {

template<typename T>
struct SettledValue
{
    std::optional<T> value;
    std::exception_ptr error;
};

template<typename T>
QCoro::Task<SettledValue<T>> settle(QCoro::Task<T> task)
{
    try {
        // Not inside the braces: GCC 12 destroys a co_await temporary in an
        // aggregate initialiser twice.
        T value = co_await std::move(task);
        co_return SettledValue<T>{std::move(value), nullptr};
    } catch (...) {
        co_return SettledValue<T>{std::nullopt, std::current_exception()};
    }
}

// QCoro keeps a task's own error as an exception_ptr: wrap ours in a struct.
struct Settled
{
    std::exception_ptr error;
};

inline QCoro::Task<Settled> settleVoid(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Settled{std::current_exception()};
    }
    co_return Settled{};
}

} // namespace testing::detail

// Waits for a task in the test's own event loop; an error the task raised is
// raised again here (QCoro::waitFor alone would never return).
template<typename T>
T await(QCoro::Task<T> task)
{
    auto [value, error] = QCoro::waitFor(testing::detail::settle(std::move(task)));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void await(QCoro::Task<> task)
{
    if (std::exception_ptr error = QCoro::waitFor(testing::detail::settleVoid(std::move(task))).error)
        std::rethrow_exception(error);
}

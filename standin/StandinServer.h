#pragma once

#include "standin/Practice.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <optional>

namespace standin {

// A request as the stand-in received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray rawPath; // as sent, percent-encoding untouched
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // nullopt when the header is absent; names compare case-insensitively.
    std::optional<QByteArray> header(const QByteArray &name) const;
    Json json() const;
    // The header names in the order received, lower-cased.
    QList<QByteArray> headerNames() const;
};

// A request as a route handler sees it.
struct Request
{
    QByteArray method;
    QString path;                  // decoded
    QHash<QString, QString> params; // ":name" segments, decoded
    Json body;                     // null when empty or not JSON
    QByteArray rawBody;            // the bytes as sent (uploads)
    QByteArray contentType;        // the "content-type" header, empty when absent
    const User *user = nullptr;    // the signed-in user (authenticated routes)

    int intParam(const QString &name) const;
};

struct Response
{
    int status = 200;
    OrderedJson body;
};

// Replies in the back-end's envelope.
Response ok(OrderedJson data, int code = 200);
Response okWithoutData();
Response refused(const QStringList &messages, int code = 400, int httpStatus = 200);
Response httpError(int status, const QString &message);
Response paged(const OrderedJson &items, int page, int pageSize, int totalCount);

// How a test makes a route fail on purpose.
struct Failure
{
    int status = 0;              // answer this HTTP status with an error envelope
    bool silent = false;         // never answer
    bool malformedBody = false;  // answer bytes that are not JSON
    QString removeKey;           // dotted path, e.g. "data.token"
    QString mistypeKey;          // dotted path; the value is replaced by one of another type
    std::optional<OrderedJson> body; // answer this body instead
    QString redirectTo;          // answer 302 with this "Location"
    int nestedDepth = 0;         // answer a success whose "data" is nested this deep
    int delayMs = 0;             // answer after this delay
    bool held = false;           // answer only when the test releases it (releaseHeld)
    int times = -1;              // how many requests it applies to; -1 for all
    QString onlyPath;            // applies only to requests for this path (decoded); empty for all
};

enum class Access { Public, SignedIn };

class StandinServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<Response(Request &)>;

    explicit StandinServer(QObject *parent = nullptr);
    ~StandinServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    Practice &practice() { return m_practice; }

    // Patterns are paths with ":name" segments. Where two patterns match, the
    // one with more literal segments wins. `roles` empty means any signed-in user.
    void route(const QByteArray &method, const QString &pattern, Access access, Handler handler,
               QStringList roles = {});

    // Every route served, as "METHOD pattern" in the order registered, so a
    // test can walk all of them and notice one it does not know.
    QStringList routeList() const;

    void fail(const QByteArray &method, const QString &pattern, Failure failure);
    void clearFailures() { m_failures.clear(); }

    // Answers of routes failed with `held`, kept back in the order they came.
    // A test releases them when it chooses, so "the older answer arrives last"
    // holds whatever the machine's speed.
    int heldCount() const;
    // Sends the held answers, the oldest first; -1 sends them all. Returns how many went.
    int releaseHeld(int count = -1);
    // Sends the newest held answer only (a later request overtaking an older one).
    bool releaseNewest();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    // The requests whose decoded path starts with the prefix.
    QList<RecordedRequest> requestsTo(const QString &pathPrefix) const;
    void clearRequests() { m_requests.clear(); }

    // A token for a demo account, as a login would give it.
    QString tokenFor(const QString &userName);

    // From now on every text of a reply's data that a person wrote or reads
    // (names, titles, descriptions, notes…) comes wrapped as open + text +
    // close, e.g. "<b>" and "</b>": what the client shows of them can then be
    // told apart. Dates, numbers, colours, codes of kind and file contents
    // stay as they are, or the client could not read them. Empty: off.
    void markTexts(const QString &open, const QString &close);

    // From now on (and forgetting those before) every text that a reply
    // carries and a person wrote or reads, as `markTexts` tells them apart,
    // is kept: what the client shows of them is the practice's own writing.
    void recordSentTexts(bool on);
    const QSet<QString> &sentTexts() const { return m_sentTexts; }

Q_SIGNALS:
    // A route was failed with `held`: an answer will wait for the test.
    void holdArranged();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray method;
        QString pattern;
        QStringList segments;
        int literals = 0;
        Access access = Access::SignedIn;
        QStringList roles;
        Handler handler;
    };

    const Route *match(const QByteArray &method, const QStringList &segments, QHash<QString, QString> &params) const;
    void respond(QTcpSocket *socket, int status, const QByteArray &body, int delayMs,
                 const QByteArray &extraHeaders = {}, bool held = false);

    Practice m_practice;
    QList<Route> m_routes;
    QList<QPair<QString, Failure>> m_failures; // key "METHOD pattern"
    QList<RecordedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_heldSockets;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_heldAnswers;
    std::string m_markOpen;
    std::string m_markClose;
    bool m_recordTexts = false;
    QSet<QString> m_sentTexts;
    quint16 m_port = 0;
};

// Every route module registers here.
void registerAllRoutes(StandinServer &server);

} // namespace standin

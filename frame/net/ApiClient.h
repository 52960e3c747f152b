#pragma once

#include "frame/core/AppError.h"
#include "frame/net/ApiReply.h"
#include "frame/net/ApiRequest.h"
#include "frame/net/Json.h"

// A reply holds its parsed body by value.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QNetworkAccessManager;

// A failed exchange with the back-end: no connection, a time-out, a refused
// TLS handshake, a status outside 200–299, an unreadable body, or an address
// we refuse to talk to.
class ApiError : public AppError
{
public:
    enum class Kind { InvalidAddress, Insecure, Transport, Tls, Timeout, Status, Decode };

    ApiError(Kind kind, QString text, int httpStatus = 0, QStringList serverMessages = {});

    Kind kind() const { return m_kind; }
    int httpStatus() const { return m_httpStatus; }
    // A refused status's own explanation: the texts of the body's "messages"
    // when the back-end wrote its envelope, else empty.
    const QStringList &serverMessages() const { return m_serverMessages; }

private:
    Kind m_kind;
    int m_httpStatus;
    QStringList m_serverMessages;
};

// One part of a multipart upload.
struct MultipartField
{
    QByteArray name;
    QString fileName; // empty for a plain field
    QByteArray contentType;
    QByteArray content;
};

// The HTTP client of one remote data source: base address, default headers,
// time-outs. It adds nothing else: no retry, no cache, no token refresh.
class ApiClient
{
public:
    struct Options
    {
        QString baseUrl;
        int connectTimeoutMs = 10'000;
        int receiveTimeoutMs = 10'000;
        // Where a request's time-outs come from: the two numbers above, or the
        // run's settings (ApiSettings) read as the request goes out, so a
        // time-out set for the run reaches the clients made before it.
        enum class Timeouts { given, settings, longConnectSettings };
        Timeouts timeouts = Timeouts::given;
    };

    explicit ApiClient(Options options);

    const Options &options() const { return m_options; }

    // Sets the default header "authorization" to "Bearer " + token.
    void setBearerToken(const QString &token);
    QByteArray authorizationHeader() const { return m_authorization; }

    // Each sends a declared request, its parameters filled in by `values` in
    // order, each one encoded segment; a request of another verb, or values
    // that do not fit its parameters, raise before anything is sent.
    QCoro::Task<ApiReply> get(const ApiRequest &request, PathValues values = {});
    QCoro::Task<ApiReply> post(const ApiRequest &request, OrderedJson body);
    QCoro::Task<ApiReply> post(const ApiRequest &request, PathValues values, OrderedJson body);
    QCoro::Task<ApiReply> put(const ApiRequest &request, OrderedJson body);
    QCoro::Task<ApiReply> put(const ApiRequest &request, PathValues values, OrderedJson body);
    QCoro::Task<ApiReply> del(const ApiRequest &request, PathValues values = {});
    QCoro::Task<ApiReply> postMultipart(const ApiRequest &request, QList<MultipartField> fields);

    static QNetworkAccessManager *network();
    // Aborts what the shared manager still runs and destroys it with its
    // thread. Run when the event loop ends and again as the application
    // object starts to go (its children are deleted only after it has gone,
    // too late for a thread still delivering events); the program's main
    // calls it too. A later request makes a new manager.
    static void releaseNetwork();

private:
    // The full request address of a declared request's path; raises ApiError
    // before anything is sent when the address is invalid, or plain HTTP to
    // another machine.
    QUrl resolve(const QString &path) const;
    QCoro::Task<ApiReply> send(const ApiRequest &request, Verb verb, QStringList segments,
                               std::optional<QByteArray> body, QByteArray contentType);

    Options m_options;
    QByteArray m_authorization;
};

// A text made only of dots would change the path itself; such a text is never sent.
bool isDotsOnly(const QString &text);
// Whether a text sent as one segment with more of the path after it reaches
// the back-end as typed. The network layer rewrites a path's dot segments on
// the way out, and takes some other texts that start with a dot for one
// (".5" before a "/"): sent, such a text would reach another path, so it is
// not sent and the search answers as if nothing matched.
bool travelsAsTyped(const QString &text);

#include "frame/net/ApiClient.h"

#include "frame/net/ApiSettings.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

ApiError::ApiError(Kind kind, QString text, int httpStatus, QStringList serverMessages)
    : AppError(std::move(text))
    , m_kind(kind)
    , m_httpStatus(httpStatus)
    , m_serverMessages(std::move(serverMessages))
{
}

namespace {

// The "messages" of a refused reply's envelope; nothing when the body is not
// that envelope (a proxy's page, a list of other things).
QStringList refusalMessages(const QByteArray &bytes)
{
    QStringList messages;
    try {
        const Json body = json::parse(bytes);
        if (!body.is_object())
            return {};
        const auto it = body.find("messages");
        if (it == body.end() || !it->is_array())
            return {};
        for (const Json &message : *it) {
            if (!message.is_string())
                return {};
            messages << QString::fromStdString(message.get<std::string>());
        }
    } catch (...) {
        return {};
    }
    return messages;
}

// True when the network layer would send this address to another path.
bool rewrittenOnTheWay(const QUrl &url)
{
    return url.toEncoded(QUrl::FullyEncoded | QUrl::NormalizePathSegments) != url.toEncoded(QUrl::FullyEncoded);
}

} // namespace

ApiClient::ApiClient(Options options)
    : m_options(std::move(options))
{
}

void ApiClient::setBearerToken(const QString &token)
{
    m_authorization = "Bearer " + token.toUtf8();
}

namespace {

int connectTimeoutNow(const ApiClient::Options &options)
{
    switch (options.timeouts) {
    case ApiClient::Options::Timeouts::given:
        break;
    case ApiClient::Options::Timeouts::settings:
        return ApiSettings::connectTimeoutMs();
    case ApiClient::Options::Timeouts::longConnectSettings:
        return ApiSettings::longConnectTimeoutMs();
    }
    return options.connectTimeoutMs;
}

int receiveTimeoutNow(const ApiClient::Options &options)
{
    return options.timeouts == ApiClient::Options::Timeouts::given ? options.receiveTimeoutMs
                                                                    : ApiSettings::receiveTimeoutMs();
}

QPointer<QNetworkAccessManager> &sharedManager()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

QNetworkAccessManager *ApiClient::network()
{
    // One manager for every client, so connections are reused. It ends before
    // the application object does: when the event loop ends, or else first
    // thing in the application's destruction.
    QPointer<QNetworkAccessManager> &manager = sharedManager();
    if (!manager) {
        QCoreApplication *application = QCoreApplication::instance();
        manager = new QNetworkAccessManager(application);
        manager->setAutoDeleteReplies(false);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        static const bool routineAdded = [] {
            qAddPostRoutine(&ApiClient::releaseNetwork);
            return true;
        }();
        (void)routineAdded;
        if (application)
            QObject::connect(application, &QCoreApplication::aboutToQuit, manager, &ApiClient::releaseNetwork);
    }
    return manager;
}

void ApiClient::releaseNetwork()
{
    QPointer<QNetworkAccessManager> &manager = sharedManager();
    if (!manager)
        return;
    QNetworkAccessManager *ending = manager.data();
    manager.clear();
    // Each awaiter is told its request ended, rather than left waiting on a
    // reply that is deleted under it: an aborted reply's awaiter resumes
    // through a queued call, delivered here while the reply still exists.
    bool aborted = false;
    for (QNetworkReply *reply : ending->findChildren<QNetworkReply *>()) {
        if (reply->isRunning()) {
            reply->abort();
            aborted = true;
        }
    }
    if (aborted)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Its destructor stops the manager's thread and waits for it.
    delete ending;
}

QUrl ApiClient::resolve(const QString &path) const
{
    QString base = m_options.baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl baseUrl(base, QUrl::StrictMode);
    if (base.isEmpty() || !baseUrl.isValid() || baseUrl.host().isEmpty()
        || (baseUrl.scheme() != QLatin1String("https") && baseUrl.scheme() != QLatin1String("http"))) {
        throw ApiError(ApiError::Kind::InvalidAddress,
                       QStringLiteral("L'adresse du serveur n'est pas configurée ou n'est pas valide («\u00a0%1\u00a0»).")
                           .arg(m_options.baseUrl));
    }
    if (baseUrl.scheme() == QLatin1String("http") && !ApiSettings::isLoopbackHost(baseUrl.host())) {
        throw ApiError(ApiError::Kind::Insecure,
                       QStringLiteral("Connexion refusée\u00a0: le serveur %1 doit être joint en HTTPS.")
                           .arg(baseUrl.host()));
    }
    const QUrl url = QUrl::fromEncoded((base + path).toUtf8(), QUrl::StrictMode);
    // A request goes to the path written or nowhere.
    if (!url.isValid() || rewrittenOnTheWay(url))
        throw ApiError(ApiError::Kind::InvalidAddress,
                       QStringLiteral("Adresse de requête invalide\u00a0: %1").arg(path));
    return url;
}

QCoro::Task<ApiReply> ApiClient::get(const ApiRequest &request, PathValues values)
{
    return send(request, Verb::get, values.segments(), std::nullopt, {});
}

QCoro::Task<ApiReply> ApiClient::post(const ApiRequest &request, OrderedJson body)
{
    return post(request, {}, std::move(body));
}

QCoro::Task<ApiReply> ApiClient::post(const ApiRequest &request, PathValues values, OrderedJson body)
{
    return send(request, Verb::post, values.segments(), json::dump(body), "application/json");
}

QCoro::Task<ApiReply> ApiClient::put(const ApiRequest &request, OrderedJson body)
{
    return put(request, {}, std::move(body));
}

QCoro::Task<ApiReply> ApiClient::put(const ApiRequest &request, PathValues values, OrderedJson body)
{
    return send(request, Verb::put, values.segments(), json::dump(body), "application/json");
}

QCoro::Task<ApiReply> ApiClient::del(const ApiRequest &request, PathValues values)
{
    return send(request, Verb::del, values.segments(), std::nullopt, {});
}

namespace {

// A name or file name inside a quoted header parameter, percent-encoded as
// browsers do: a quote, a backslash or a line break would end the parameter
// or start a header of its own.
QByteArray quotedParameter(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value) {
        switch (c) {
        case '"': out += "%22"; break;
        case '\\': out += "%5C"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        case '\0': break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

// A header value we write ourselves keeps to one line.
QByteArray oneLine(const QByteArray &value)
{
    QByteArray out = value;
    out.replace('\r', ' ').replace('\n', ' ').replace('\0', ' ');
    return out;
}

} // namespace

QCoro::Task<ApiReply> ApiClient::postMultipart(const ApiRequest &request, QList<MultipartField> fields)
{
    // Random, so that no file's content can contain it by chance or on purpose.
    const QByteArray boundary = "----VelmorBoundary"
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QByteArray body;
    for (const MultipartField &field : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedParameter(field.name);
        if (!field.fileName.isEmpty())
            body += "; filename=" + quotedParameter(field.fileName.toUtf8());
        body += "\r\n";
        if (!field.contentType.isEmpty())
            body += "Content-Type: " + oneLine(field.contentType) + "\r\n";
        body += "\r\n" + field.content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return send(request, Verb::post, {}, body, "multipart/form-data; boundary=" + boundary);
}

namespace {

// What a status means, in the user's words; the server's own reason phrase is
// English at best and never shown.
QString statusMeaning(int status)
{
    switch (status) {
    case 400: return QStringLiteral("requête invalide");
    case 401: return QStringLiteral("authentification requise");
    case 403: return QStringLiteral("accès refusé");
    case 404: return QStringLiteral("ressource introuvable");
    case 405: return QStringLiteral("opération non permise");
    case 408: return QStringLiteral("délai dépassé");
    case 409: return QStringLiteral("conflit avec l'état du serveur");
    case 413: return QStringLiteral("requête trop volumineuse");
    case 422: return QStringLiteral("données refusées");
    case 429: return QStringLiteral("trop de requêtes");
    case 500: return QStringLiteral("erreur interne du serveur");
    case 502: return QStringLiteral("passerelle en erreur");
    case 503: return QStringLiteral("service indisponible");
    case 504: return QStringLiteral("délai de la passerelle dépassé");
    default: return {};
    }
}

QString statusText(int status)
{
    if (status >= 300 && status < 400)
        return QStringLiteral("Le serveur a répondu par une redirection (HTTP %1), qui n'est jamais suivie.").arg(status);
    const QString meaning = statusMeaning(status);
    if (meaning.isEmpty())
        return QStringLiteral("Le serveur a refusé la requête (HTTP %1).").arg(status);
    return QStringLiteral("Le serveur a refusé la requête (HTTP %1\u00a0: %2).").arg(status).arg(meaning);
}

// A 4xx is the back-end refusing this request, and its own words say why
// ("existe déjà", a right the role lacks): they are what the user reads. A
// 5xx is the back-end breaking; what it says then is for its developers, and
// a redirection is never followed. Without words, the status is told in ours.
QString refusalText(int status, const QStringList &serverMessages)
{
    QStringList said;
    for (const QString &message : serverMessages)
        if (!message.trimmed().isEmpty())
            said << message.trimmed();
    if (status >= 400 && status < 500 && !said.isEmpty())
        return said.join(QLatin1Char('\n'));
    return statusText(status);
}

QString secondsText(int ms)
{
    if (ms % 1000 == 0)
        return QString::number(ms / 1000);
    return QLocale(QLocale::French).toString(ms / 1000.0, 'g', 3);
}

} // namespace

QCoro::Task<ApiReply> ApiClient::send(const ApiRequest &declared, Verb verb, QStringList segments,
                                      std::optional<QByteArray> body, QByteArray contentType)
{
    if (declared.verb() != verb)
        throw ApiError(ApiError::Kind::InvalidAddress,
                       QStringLiteral("Requête mal formée\u00a0: %1 envoyée par une autre méthode.")
                           .arg(declared.route()));
    const QByteArray method = declared.method();
    const QUrl url = resolve(declared.pathWith(segments));

    QNetworkRequest request(url);
    request.setRawHeader("content-type", contentType.isEmpty() ? QByteArray("application/json") : contentType);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("access-control-allow-origin", "*");
    if (!m_authorization.isNull())
        request.setRawHeader("authorization", m_authorization);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt would follow a redirect and send our headers, the bearer token
    // included, to wherever it points, plain HTTP on another host too. A 3xx
    // answer is a failure like any status outside 200–299.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply *reply = body ? network()->sendCustomRequest(request, method, *body)
                                : network()->sendCustomRequest(request, method);

    // One inactivity timer: the connect time-out until the request has gone
    // out, then the receive time-out, restarted whenever data moves. The delay
    // that ran out is the one the user is told.
    int ranOutMs = 0;
    bool tooLarge = false;
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timer, &ranOutMs] {
        ranOutMs = timer->interval();
        reply->abort();
    });
    const int connectMs = connectTimeoutNow(m_options);
    const int receiveMs = receiveTimeoutNow(m_options);
    const bool timed = !ApiSettings::timeoutsLifted();
    auto activity = [timer, receiveMs, timed] {
        if (timed)
            timer->start(receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, timer, activity);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, activity);
    // A body past the limit is refused while it arrives, not once it fills memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer,
                     [reply, activity, &tooLarge](qint64 received, qint64 total) {
                         activity();
                         if (received > json::maxBodyBytes || total > json::maxBodyBytes) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    if (timed)
        timer->start(connectMs);

    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    timer->stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    const QByteArray bytes = reply->isOpen() && !tooLarge ? reply->readAll() : QByteArray();
    reply->deleteLater();

    if (tooLarge)
        throw ApiError(ApiError::Kind::Decode, json::tooLargeText(), status);
    if (ranOutMs > 0) {
        throw ApiError(ApiError::Kind::Timeout,
                       QStringLiteral("Le serveur ne répond pas (délai de %1 s dépassé).").arg(secondsText(ranOutMs)));
    }
    if (status == 0 || (error != QNetworkReply::NoError && (status >= 200 && status < 300))) {
        // Qt's own wording is English and technical: it goes to the debug log only.
        qDebug("request failed: %s", qUtf8Printable(errorString));
        if (error == QNetworkReply::SslHandshakeFailedError)
            throw ApiError(ApiError::Kind::Tls,
                           QStringLiteral("Connexion sécurisée refusée\u00a0: le certificat du serveur n'a pas pu être "
                                          "vérifié."));
        throw ApiError(ApiError::Kind::Transport, QStringLiteral("Impossible de joindre le serveur."));
    }
    if (status < 200 || status > 299) {
        QStringList messages = refusalMessages(bytes);
        QString text = refusalText(status, messages);
        throw ApiError(ApiError::Kind::Status, std::move(text), status, std::move(messages));
    }

    ApiReply result;
    result.status = status;
    if (!bytes.trimmed().isEmpty()) {
        try {
            result.body = json::parse(bytes);
        } catch (const JsonError &e) {
            throw ApiError(ApiError::Kind::Decode, e.text(), status);
        }
    }
    co_return result;
}

QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool travelsAsTyped(const QString &text)
{
    const QUrl probe =
        QUrl::fromEncoded("http://localhost/a/" + QUrl::toPercentEncoding(text) + "/b", QUrl::StrictMode);
    return probe.isValid() && !rewrittenOnTheWay(probe);
}

bool isDotsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c != QLatin1Char('.'))
            return false;
    return true;
}

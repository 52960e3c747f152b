#include "frame/net/ApiClient.h"

#include "frame/net/ApiSettings.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

ApiError::ApiError(Kind kind, QString text, int httpStatus)
    : AppError(std::move(text))
    , m_kind(kind)
    , m_httpStatus(httpStatus)
{
}

ApiClient::ApiClient(Options options)
    : m_options(std::move(options))
{
}

void ApiClient::setBearerToken(const QString &token)
{
    m_authorization = "Bearer " + token.toUtf8();
}

QNetworkAccessManager *ApiClient::network()
{
    // One manager for every client, so connections are reused; it dies with
    // the application object.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setAutoDeleteReplies(false);
    }
    return manager;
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
                       QStringLiteral("L'adresse du serveur n'est pas configurée ou n'est pas valide (« %1 »).")
                           .arg(m_options.baseUrl));
    }
    if (baseUrl.scheme() == QLatin1String("http") && !ApiSettings::isLoopbackHost(baseUrl.host())) {
        throw ApiError(ApiError::Kind::Insecure,
                       QStringLiteral("Connexion refusée : le serveur %1 doit être joint en HTTPS.")
                           .arg(baseUrl.host()));
    }
    const QUrl url = QUrl::fromEncoded((base + path).toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        throw ApiError(ApiError::Kind::InvalidAddress,
                       QStringLiteral("Adresse de requête invalide : %1").arg(path));
    return url;
}

QCoro::Task<ApiReply> ApiClient::get(QString path)
{
    return send("GET", std::move(path), std::nullopt, {});
}

QCoro::Task<ApiReply> ApiClient::post(QString path, OrderedJson body)
{
    return send("POST", std::move(path), json::dump(body), "application/json");
}

QCoro::Task<ApiReply> ApiClient::put(QString path, OrderedJson body)
{
    return send("PUT", std::move(path), json::dump(body), "application/json");
}

QCoro::Task<ApiReply> ApiClient::del(QString path)
{
    return send("DELETE", std::move(path), std::nullopt, {});
}

QCoro::Task<ApiReply> ApiClient::postMultipart(QString path, QList<MultipartField> fields)
{
    const QByteArray boundary = "----VelmorBoundary" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    QByteArray body;
    for (const MultipartField &field : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + field.name + '"';
        if (!field.fileName.isEmpty())
            body += "; filename=\"" + field.fileName.toUtf8() + '"';
        body += "\r\n";
        if (!field.contentType.isEmpty())
            body += "Content-Type: " + field.contentType + "\r\n";
        body += "\r\n" + field.content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return send("POST", std::move(path), body, "multipart/form-data; boundary=" + boundary);
}

QCoro::Task<ApiReply> ApiClient::postAudioTranscription(QList<MultipartField> form)
{
    return postMultipart(QStringLiteral("/api/v1/AudioTranscriptions/transcribe"), std::move(form));
}

namespace {

QString statusText(int status, const QByteArray &reason)
{
    QString text = QStringLiteral("Le serveur a refusé la requête (HTTP %1").arg(status);
    if (!reason.isEmpty())
        text += QStringLiteral(" %1").arg(QString::fromLatin1(reason));
    return text + QLatin1Char(')');
}

} // namespace

QCoro::Task<ApiReply> ApiClient::send(QByteArray verb, QString path, std::optional<QByteArray> body,
                                      QByteArray contentType)
{
    const QUrl url = resolve(path);

    QNetworkRequest request(url);
    request.setRawHeader("content-type", contentType.isEmpty() ? QByteArray("application/json") : contentType);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("access-control-allow-origin", "*");
    if (!m_authorization.isNull())
        request.setRawHeader("authorization", m_authorization);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply *reply = body ? network()->sendCustomRequest(request, verb, *body)
                                : network()->sendCustomRequest(request, verb);

    // One inactivity timer: the connect time-out until the request has gone
    // out, then the receive time-out, restarted whenever data moves.
    bool timedOut = false;
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    const int receiveMs = m_options.receiveTimeoutMs;
    auto activity = [timer, receiveMs] { timer->start(receiveMs); };
    QObject::connect(reply, &QNetworkReply::requestSent, timer, activity);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, activity);
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, activity);
    timer->start(m_options.connectTimeoutMs);

    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    timer->stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();

    if (timedOut) {
        throw ApiError(ApiError::Kind::Timeout,
                       QStringLiteral("Le serveur n'a pas répondu à temps (délai de %1 s dépassé).")
                           .arg(receiveMs / 1000.0, 0, 'g', 3));
    }
    if (status == 0 || (error != QNetworkReply::NoError && (status >= 200 && status < 300))) {
        if (error == QNetworkReply::SslHandshakeFailedError)
            throw ApiError(ApiError::Kind::Tls,
                           QStringLiteral("Connexion sécurisée refusée : %1").arg(errorString));
        throw ApiError(ApiError::Kind::Transport,
                       QStringLiteral("Impossible de joindre le serveur : %1").arg(errorString));
    }
    if (status < 200 || status > 299)
        throw ApiError(ApiError::Kind::Status, statusText(status, reason), status);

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

bool isDotsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c != QLatin1Char('.'))
            return false;
    return true;
}

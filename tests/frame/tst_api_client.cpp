#include "frame/net/ApiSettings.h"
#include "frame/net/RemoteDataSource.h"
#include "tests/support/StandinFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTest>

using namespace standin;

namespace {

// A data source of the shape every feature uses.
class ProbeSource : public RemoteDataSource
{
public:
    QCoro::Task<ApiReply> echo(QString text)
    {
        attachBearerToken();
        co_return co_await client().get(QStringLiteral("/api/v1/probe/echo/") + pathSegment(text));
    }
    QCoro::Task<ApiReply> status(int code)
    {
        attachBearerToken();
        co_return co_await client().post(QStringLiteral("/api/v1/probe/status/%1").arg(code), OrderedJson::object());
    }
    // Sent before any token exists, like the login.
    QCoro::Task<ApiReply> anonymous()
    {
        OrderedJson body;
        body["a"] = 1;
        co_return co_await client().post(QStringLiteral("/api/v1/probe/anonymous"), body);
    }
};

// Keeps the bytes of each request exactly as they came over the wire; HTTP
// servers trim the blank that ends "Bearer ", this does not.
class RawCapture : public QTcpServer
{
public:
    RawCapture() { listen(QHostAddress::LocalHost, 0); }
    QByteArray last;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            last += socket->readAll();
            if (last.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
        });
    }
};

template<typename T>
std::optional<ApiError> errorOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const ApiError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

class TestApiClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<ProbeSource> source;

    void addProbeRoutes()
    {
        StandinServer &server = fixture->server();
        server.route("GET", QStringLiteral("/api/v1/probe/echo/:text"), Access::Public,
                     [](Request &r) { return ok(r.params.value(QStringLiteral("text")).toStdString()); });
        server.route("POST", QStringLiteral("/api/v1/probe/status/:code"), Access::Public, [](Request &r) {
            Response response = ok(true);
            response.status = r.intParam(QStringLiteral("code"));
            return response;
        });
        server.route("POST", QStringLiteral("/api/v1/probe/anonymous"), Access::Public,
                     [](Request &) { return ok(true); });
        server.route("GET", QStringLiteral("/api/v1/probe/private"), Access::SignedIn,
                     [](Request &r) { return ok(r.user->userName.toStdString()); });
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        addProbeRoutes();
        source = std::make_unique<ProbeSource>();
        source->initApiClient();
    }

    void cleanup()
    {
        source.reset();
        fixture.reset();
    }

    void authenticatedCallCarriesTheStoredTokenAndDefaultHeaders()
    {
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        const QString token = fixture->storage().getString(QStringLiteral("token"));
        QVERIFY(!token.isEmpty());

        const ApiReply reply = await(source->echo(QStringLiteral("bonjour")));
        QCOMPARE(reply.status, 200);
        QCOMPARE(QString::fromStdString(reply.body["data"].get<std::string>()), QStringLiteral("bonjour"));

        const RecordedRequest &request = fixture->server().requests().last();
        QCOMPARE(request.header("authorization").value(), "Bearer " + token.toUtf8());
        QCOMPARE(request.header("content-type").value(), QByteArray("application/json"));
        QCOMPARE(request.header("accept").value(), QByteArray("application/json"));
        QCOMPARE(request.header("access-control-allow-origin").value(), QByteArray("*"));
    }

    void emptyOrEmptiedTokenSendsBareBearer()
    {
        RawCapture wire;
        ApiSettings::overrideBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(wire.serverPort()));
        source->initApiClient();

        await(source->echo(QStringLiteral("x")));
        QVERIFY2(wire.last.contains("\r\nauthorization: Bearer \r\n"), wire.last.constData());

        fixture->signInAs(QStringLiteral("admin"));
        const QString token = fixture->storage().getString(QStringLiteral("token"));
        wire.last.clear();
        await(source->echo(QStringLiteral("x")));
        QVERIFY(wire.last.contains("\r\nauthorization: Bearer " + token.toUtf8() + "\r\n"));

        // Logout empties the stored token; the same client must not keep the former one.
        await(fixture->storage().setString(QStringLiteral("token"), QString()));
        wire.last.clear();
        await(source->echo(QStringLiteral("x")));
        QVERIFY2(wire.last.contains("\r\nauthorization: Bearer \r\n"), wire.last.constData());
        QVERIFY(!wire.last.contains(token.toUtf8()));
    }

    void requestWithoutTokenStepCarriesNoAuthorization()
    {
        fixture->signInAs(QStringLiteral("admin"));
        await(source->anonymous());
        const RecordedRequest &request = fixture->server().requests().last();
        QVERIFY(!request.header("authorization"));
        QCOMPARE(request.header("content-type").value(), QByteArray("application/json"));
        QCOMPARE(QString::fromUtf8(request.body), QStringLiteral("{\"a\":1}"));
    }

    void signedInRouteRefusesAMissingToken()
    {
        auto error = errorOf(source->client().get(QStringLiteral("/api/v1/probe/private")));
        QVERIFY(error);
        QCOMPARE(error->httpStatus(), 401);
    }

    void typedTextTravelsAsOneEncodedSegment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("delimiters") << QStringLiteral("a/b?c#d %") << QByteArray("a%2Fb%3Fc%23d%20%25");
        QTest::newRow("accents") << QStringLiteral("Benaïssa") << QByteArray("Bena%C3%AFssa");
        QTest::newRow("plus and ampersand") << QStringLiteral("a+b&c") << QByteArray("a%2Bb%26c");
    }

    void typedTextTravelsAsOneEncodedSegment()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        const ApiReply reply = await(source->echo(text));
        QCOMPARE(QString::fromStdString(reply.body["data"].get<std::string>()), text);
        QCOMPARE(fixture->server().requests().last().rawPath, "/api/v1/probe/echo/" + encoded);
    }

    void dotsOnlyTextsAreRecognised()
    {
        QVERIFY(isDotsOnly(QStringLiteral(".")));
        QVERIFY(isDotsOnly(QStringLiteral("..")));
        QVERIFY(!isDotsOnly(QStringLiteral("a.")));
        QVERIFY(!isDotsOnly(QString()));
    }

    void statusesInsideTheRangeAreReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
    }

    void statusesInsideTheRangeAreReplies()
    {
        QFETCH(int, status);
        const ApiReply reply = await(source->status(status));
        QCOMPARE(reply.status, status);
    }

    void statusesOutsideTheRangeAreFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("400") << 400;
        QTest::newRow("401") << 401;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }

    void statusesOutsideTheRangeAreFailures()
    {
        QFETCH(int, status);
        auto error = errorOf(source->status(status));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Status);
        QCOMPARE(error->httpStatus(), status);
        QVERIFY2(error->text().contains(QString::number(status)), qPrintable(error->text()));
    }

    void silentServerFailsByTheReceiveTimeout()
    {
        ApiSettings::overrideTimeouts(400, 800, 400);
        source->initApiClient();
        fixture->server().fail("GET", QStringLiteral("/api/v1/probe/echo/:text"), Failure{.silent = true});
        QElapsedTimer clock;
        clock.start();
        auto error = errorOf(source->echo(QStringLiteral("x")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Timeout);
        QVERIFY2(clock.elapsed() >= 350, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void longTimeoutClientKeepsItsConnectTimeout()
    {
        source->initApiClientLongTimeout();
        QCOMPARE(source->client().options().connectTimeoutMs, 20'000);
        QCOMPARE(source->client().options().receiveTimeoutMs, 10'000);
        source->initApiClient();
        QCOMPARE(source->client().options().connectTimeoutMs, 10'000);
    }

    void unreachableServerIsATransportFailure()
    {
        ApiClient client({QStringLiteral("http://127.0.0.1:1"), 2000, 2000});
        auto error = errorOf(client.get(QStringLiteral("/api/v1/anything")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Transport);
    }

    void selfSignedCertificateIsRefused()
    {
        QFile certFile(QStringLiteral(":/tests/tls/selfsigned.crt"));
        QFile keyFile(QStringLiteral(":/tests/tls/selfsigned.key"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer tlsServer;
        tlsServer.setSslConfiguration(tls);
        QVERIFY(tlsServer.listen(QHostAddress::LocalHost, 0));
        // The server would answer if the handshake ever completed.
        connect(&tlsServer, &QSslServer::pendingConnectionAvailable, &tlsServer, [&tlsServer] {
            while (QTcpSocket *socket = tlsServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
                });
        });

        ApiClient client({QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.serverPort()), 5000, 5000});
        auto error = errorOf(client.get(QStringLiteral("/api/v1/anything")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Tls);
    }

    void plainHttpToAnotherMachineIsRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("kind");
        QTest::newRow("http remote") << QStringLiteral("http://192.0.2.10") << int(ApiError::Kind::Insecure);
        QTest::newRow("http name") << QStringLiteral("http://api.example.org") << int(ApiError::Kind::Insecure);
        QTest::newRow("empty") << QString() << int(ApiError::Kind::InvalidAddress);
        QTest::newRow("not an address") << QStringLiteral("cabinet") << int(ApiError::Kind::InvalidAddress);
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1") << int(ApiError::Kind::InvalidAddress);
    }

    void plainHttpToAnotherMachineIsRefusedBeforeSending()
    {
        QFETCH(QString, base);
        QFETCH(int, kind);
        ApiClient client({base, 1000, 1000});
        auto error = errorOf(client.get(QStringLiteral("/api/v1/anything")));
        QVERIFY(error);
        QCOMPARE(int(error->kind()), kind);
    }

    void loopbackAddressesMayUsePlainHttp()
    {
        QVERIFY(ApiSettings::isLoopbackHost(QStringLiteral("127.0.0.1")));
        QVERIFY(ApiSettings::isLoopbackHost(QStringLiteral("127.4.5.6")));
        QVERIFY(ApiSettings::isLoopbackHost(QStringLiteral("::1")));
        QVERIFY(ApiSettings::isLoopbackHost(QStringLiteral("localhost")));
        QVERIFY(!ApiSettings::isLoopbackHost(QStringLiteral("10.0.0.1")));
        QVERIFY(!ApiSettings::isLoopbackHost(QStringLiteral("localhost.example.org")));
    }

    void environmentOverridesTheStoredAddress()
    {
        ApiSettings::resetOverrides();
        qputenv("VELMOR_API_URL", "https://cabinet.example.org");
        QCOMPARE(ApiSettings::baseUrl(), QStringLiteral("https://cabinet.example.org"));
        qunsetenv("VELMOR_API_URL");
    }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"

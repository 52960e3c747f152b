/*
 * Checks the HTTP client from both ends: what it puts on the wire, and which ApiError each bad
 * answer or refused request becomes. Most tests send a declared ApiRequest through ProbeSource to
 * routes added to the fixture's server, then read the server's request log. Where that server is
 * too well-behaved, raw loopback listeners take its place, to keep exact bytes, stay silent or
 * announce a huge body. Address and time-outs come from ApiSettings, whose overrides are shared by
 * the whole process, so a test that changes the address calls initApiClient() again before
 * sending. Failures arrive as exceptions, which errorOf() turns into values to compare.
 */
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

// The probes' requests, declared as the application declares its own.
const ApiRequest echoProbe(Verb::get, "/api/v1/probe/echo/:text", Returns::record);
const ApiRequest statusProbe(Verb::post, "/api/v1/probe/status/:code", Returns::record);
const ApiRequest anonymousProbe(Verb::post, "/api/v1/probe/anonymous", Returns::record);
// Sent straight through client(), without the token step, to see the server refuse it.
const ApiRequest privateProbe(Verb::get, "/api/v1/probe/private", Returns::record);
// Its route is not among the common ones; the test that uses it adds it with the messages of its
// data row.
const ApiRequest refusingProbe(Verb::post, "/api/v1/probe/refuse/:code", Returns::record);
// For clients that talk to another listener or fail before any server is reached, so the fixture's
// server has no such route.
const ApiRequest anything(Verb::get, "/api/v1/anything", Returns::record);
const ApiRequest upload(Verb::post, "/api/v1/probe/upload", Returns::answer);
// Routes that a value can turn into another path on the way.
const ApiRequest beforePrivate(Verb::get, "/api/v1/probe/:segment/private", Returns::record);
// With "." as the segment this would shorten to the echo route, which exists and would answer, so
// a rewritten path would look like a success.
const ApiRequest beforeEcho(Verb::get, "/api/v1/probe/:segment/echo/a", Returns::record);
const ApiRequest echoThenMore(Verb::get, "/api/v1/probe/echo/:text/a", Returns::record);

// A data source of the shape every feature uses.
class ProbeSource : public RemoteDataSource
{
public:
    // The text is taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle once the caller's argument is gone.
    QCoro::Task<ApiReply> echo(QString text)
    {
        // Called again before each request and not once at start, so a token changed or emptied in
        // storage shows in the next request.
        attachBearerToken();
        co_return co_await client().get(echoProbe, {text});
    }
    QCoro::Task<ApiReply> status(int code)
    {
        attachBearerToken();
        co_return co_await client().post(statusProbe, {code}, OrderedJson::object());
    }
    // Sent before any token exists, like the login.
    QCoro::Task<ApiReply> anonymous()
    {
        OrderedJson body;
        body["a"] = 1;
        co_return co_await client().post(anonymousProbe, body);
    }
};

// Keeps the bytes of each request exactly as they came over the wire; HTTP
// servers trim the blank that ends "Bearer ", this does not.
class RawCapture : public QTcpServer
{
public:
    // Port 0 lets the system pick a free port; the tests read it back with serverPort().
    RawCapture() { listen(QHostAddress::LocalHost, 0); }
    // Grows across requests and connections, so a test clears it before the request it wants to
    // look at alone.
    QByteArray last;

protected:
    // Taking the descriptor here means the connection never enters the server's pending queue. The
    // socket is a child of the server and goes with it at the latest.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may come in several pieces, so they are joined before looking for the
            // blank line that ends the headers. The answer goes out at that point, without waiting
            // for a body.
            last += socket->readAll();
            if (last.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
        });
    }
};

// A loopback listener that counts the connections it gets and, as asked,
// stays silent or announces a body larger than any reply may be.
class Listener : public QTcpServer
{
public:
    // Silent accepts the TCP connection and writes nothing. Oversized waits for the full headers,
    // then announces its length and sends only the start of the JSON.
    enum class Mode { Silent, Oversized };

    explicit Listener(Mode mode, const QHostAddress &address = QHostAddress::LocalHost)
        : m_mode(mode)
    {
        // The result is not checked here; a test that uses an unusual address asks isListening()
        // itself.
        listen(address, 0);
    }
    // Counted on arrival, so a client that connects without sending a byte is noticed too, which
    // received alone would miss.
    int connections = 0;
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            received += socket->readAll();
            // The 40,000,000 bytes announced exceed the 32 MB limit, but they never follow. A
            // client that waited for the whole body would end in a time-out, not in the expected
            // refusal.
            if (m_mode == Mode::Oversized && received.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40000000\r\n\r\n"
                              "{\"succeeded\":true,\"data\":\"");
        });
    }

private:
    Mode m_mode;
};

// Runs the task and hands back the ApiError it threw, or nothing if it succeeded; the result
// itself is dropped. Any other exception passes through and fails the test, so only the client's
// own error type counts.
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

// Each test starts with a new server, the common probe routes and a source whose client is ready.
class TestApiClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<ProbeSource> source;

    // The routes belong to the fixture's server, so they have to be added again for each new
    // fixture.
    void addProbeRoutes()
    {
        StandinServer &server = fixture->server();
        server.route("GET", QStringLiteral("/api/v1/probe/echo/:text"), Access::Public,
                     [](Request &r) { return ok(r.params.value(QStringLiteral("text")).toStdString()); });
        // The envelope reports success whatever the status, so the client has to judge by the
        // status alone, and a refusal comes without any words from the server.
        server.route("POST", QStringLiteral("/api/v1/probe/status/:code"), Access::Public, [](Request &r) {
            Response response = ok(true);
            response.status = r.intParam(QStringLiteral("code"));
            return response;
        });
        server.route("POST", QStringLiteral("/api/v1/probe/anonymous"), Access::Public,
                     [](Request &) { return ok(true); });
        // The handler reads r.user without a check, which rests on Access::SignedIn turning away a
        // request without a valid token before it gets here.
        server.route("GET", QStringLiteral("/api/v1/probe/private"), Access::SignedIn,
                     [](Request &r) { return ok(r.user->userName.toStdString()); });
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        addProbeRoutes();
        // Made after the fixture, so that its client is set up with the settings then in force.
        source = std::make_unique<ProbeSource>();
        source->initApiClient();
    }

    void cleanup()
    {
        // The client goes before the server and storage it uses.
        source.reset();
        fixture.reset();
    }

    void authenticatedCallCarriesTheStoredTokenAndDefaultHeaders()
    {
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // Read from storage, not from the sign-in, so the header below is compared with what the
        // application itself would find.
        const QString token = fixture->storage().getString(QStringLiteral("token"));
        QVERIFY(!token.isEmpty());

        const ApiReply reply = await(source->echo(QStringLiteral("bonjour")));
        QCOMPARE(reply.status, 200);
        QCOMPARE(QString::fromStdString(reply.body["data"].get<std::string>()), QStringLiteral("bonjour"));

        // A reference into the server's log, used only while no further request is sent.
        const RecordedRequest &request = fixture->server().requests().last();
        QCOMPARE(request.header("authorization").value(), "Bearer " + token.toUtf8());
        QCOMPARE(request.header("content-type").value(), QByteArray("application/json"));
        QCOMPARE(request.header("accept").value(), QByteArray("application/json"));
        QCOMPARE(request.header("access-control-allow-origin").value(), QByteArray("*"));
    }

    // One source goes through three states of the token: never set, set, then emptied. The
    // comparisons are on raw bytes, so the header's lower case and the blank after "Bearer" both
    // matter.
    void emptyOrEmptiedTokenSendsBareBearer()
    {
        RawCapture wire;
        ApiSettings::overrideBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(wire.serverPort()));
        // The client took its address when init() made it, so it is made again to reach the
        // capture.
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
        // Looks through the whole request, not just the authorization header, for any trace of the
        // former token.
        QVERIFY(!wire.last.contains(token.toUtf8()));
    }

    void requestWithoutTokenStepCarriesNoAuthorization()
    {
        fixture->signInAs(QStringLiteral("admin"));
        await(source->anonymous());
        const RecordedRequest &request = fixture->server().requests().last();
        // The header must be absent, which an empty optional tells apart from a header sent with
        // an empty value.
        QVERIFY(!request.header("authorization"));
        QCOMPARE(request.header("content-type").value(), QByteArray("application/json"));
        QCOMPARE(QString::fromUtf8(request.body), QStringLiteral("{\"a\":1}"));
    }

    // Nothing has signed in and attachBearerToken() is never called, so the route's own check has
    // to answer.
    void signedInRouteRefusesAMissingToken()
    {
        auto error = errorOf(source->client().get(privateProbe));
        QVERIFY(error);
        QCOMPARE(error->httpStatus(), 401);
    }

    // Each row pairs a typed text with the bytes expected in the path. The last three start with
    // dots but are not dot segments, so they must go through.
    void typedTextTravelsAsOneEncodedSegment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        // Left as they are, "/" would split the segment, "?" and "#" would end the path, and "%"
        // would start an escape. Each becomes its own code: %2F, %3F, %23 and %25, with %20 for
        // the blank.
        QTest::newRow("delimiters") << QStringLiteral("a/b?c#d %") << QByteArray("a%2Fb%3Fc%23d%20%25");
        QTest::newRow("accents") << QStringLiteral("Benaïssa") << QByteArray("Bena%C3%AFssa");
        QTest::newRow("plus and ampersand") << QStringLiteral("a+b&c") << QByteArray("a%2Bb%26c");
        QTest::newRow("a leading dot") << QStringLiteral(".5 comprimé") << QByteArray(".5%20comprim%C3%A9");
        QTest::newRow("two leading dots") << QStringLiteral("..5") << QByteArray("..5");
        QTest::newRow("dots then a blank") << QStringLiteral(". ") << QByteArray(".%20");
    }

    // The echo shows that the server decodes the same text; the raw path shows how it travelled.
    // Either alone could hide two errors that cancel out.
    void typedTextTravelsAsOneEncodedSegment()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        const ApiReply reply = await(source->echo(text));
        QCOMPARE(QString::fromStdString(reply.body["data"].get<std::string>()), text);
        QCOMPARE(fixture->server().requests().last().rawPath, "/api/v1/probe/echo/" + encoded);
    }

    // A path the network layer would send elsewhere is sent nowhere.
    void aPathRewrittenOnTheWayIsNotSent_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("value");
        // "probe/../private" shortens to "private", one level up, so the request would leave the
        // probes altogether.
        QTest::newRow("two dots") << 0 << QStringLiteral("..");
        QTest::newRow("one dot") << 1 << QStringLiteral(".");
        // Two characters, a dot and another, with a slash behind them. The longer ".5 comprimé" is
        // accepted in the test above.
        QTest::newRow("a dot and one more before a slash") << 2 << QStringLiteral(".5");
    }
    void aPathRewrittenOnTheWayIsNotSent()
    {
        QFETCH(int, route);
        QFETCH(QString, value);
        // In the order of the numbers in the "route" column.
        const ApiRequest *routes[] = {&beforePrivate, &beforeEcho, &echoThenMore};
        fixture->signInAs(QStringLiteral("admin"));
        // Empties the log after signing in, so an empty log at the end means that the call sent
        // nothing. A token is in place, so its absence cannot be the reason.
        fixture->server().clearRequests();
        auto error = errorOf(source->client().get(*routes[route], {value}));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::InvalidAddress);
        QVERIFY(fixture->server().requests().isEmpty());
    }

    // A request goes out only as it is declared: values that do not fit its
    // parameters, or a verb it does not have, send nothing.
    void aRequestSentOtherwiseThanDeclaredIsNotSent_data()
    {
        // The number picks one of three calls in the test: no value for ":text", two values for
        // it, or DELETE on a request declared as GET.
        QTest::addColumn<int>("way");
        QTest::newRow("its value missing") << 0;
        QTest::newRow("a value too many") << 1;
        QTest::newRow("another verb") << 2;
    }
    void aRequestSentOtherwiseThanDeclaredIsNotSent()
    {
        QFETCH(int, way);
        fixture->signInAs(QStringLiteral("admin"));
        fixture->server().clearRequests();
        std::optional<ApiError> error;
        if (way == 0)
            error = errorOf(source->client().get(echoProbe));
        else if (way == 1)
            error = errorOf(source->client().get(echoProbe, {QStringLiteral("a"), QStringLiteral("b")}));
        else
            error = errorOf(source->client().del(echoProbe, {QStringLiteral("a")}));
        QVERIFY(error);
        // A wrong verb ends in the same kind as a wrong number of values: the client rejects the
        // call before anything leaves.
        QCOMPARE(error->kind(), ApiError::Kind::InvalidAddress);
        QVERIFY(fixture->server().requests().isEmpty());
    }

    // An empty text is not made of dots. travelsAsTyped() is stricter than isDotsOnly(): ".5"
    // holds a digit and is still refused, while a dot at the end, as in "1.", does no harm.
    void dotsOnlyTextsAreRecognised()
    {
        QVERIFY(isDotsOnly(QStringLiteral(".")));
        QVERIFY(isDotsOnly(QStringLiteral("..")));
        QVERIFY(!isDotsOnly(QStringLiteral("a.")));
        QVERIFY(!isDotsOnly(QString()));
        QVERIFY(!travelsAsTyped(QStringLiteral("..")));
        QVERIFY(!travelsAsTyped(QStringLiteral(".5")));
        QVERIFY(travelsAsTyped(QStringLiteral(".5 comprimé")));
        QVERIFY(travelsAsTyped(QStringLiteral("1.")));
    }

    void statusesInsideTheRangeAreReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
    }

    // Only the status is compared, because a 204 carries no body to look at.
    void statusesInsideTheRangeAreReplies()
    {
        QFETCH(int, status);
        const ApiReply reply = await(source->status(status));
        QCOMPARE(reply.status, status);
    }

    void statusesOutsideTheRangeAreFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The server's reason phrase ("Not Found") is never shown.
        QTest::newRow("400") << 400 << QStringLiteral("Le serveur a refusé la requête (HTTP 400\u00a0: requête invalide).");
        QTest::newRow("401") << 401 << QStringLiteral("Le serveur a refusé la requête (HTTP 401\u00a0: authentification requise).");
        QTest::newRow("404") << 404 << QStringLiteral("Le serveur a refusé la requête (HTTP 404\u00a0: ressource introuvable).");
        QTest::newRow("500") << 500 << QStringLiteral("Le serveur a refusé la requête (HTTP 500\u00a0: erreur interne du serveur).");
        // No French explanation goes with this one, so the sentence ends after the number.
        QTest::newRow("418") << 418 << QStringLiteral("Le serveur a refusé la requête (HTTP 418).");
        // Any redirection is reported as such, in a sentence of its own, even with no target
        // given.
        QTest::newRow("307") << 307 << QStringLiteral("Le serveur a répondu par une redirection (HTTP 307), qui n'est jamais suivie.");
    }

    void statusesOutsideTheRangeAreFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        auto error = errorOf(source->status(status));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Status);
        QCOMPARE(error->httpStatus(), status);
        QCOMPARE(error->text(), text);
    }

    // A refusal whose envelope says why is told in the back-end's words; a
    // server fault, or a refusal without words, by its status.
    void aRefusalIsToldInTheBackEndsWords_data()
    {
        // The messages column is what the server sends, the text column what the user reads; they
        // differ for the last two rows.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("text");
        const QString exists = QStringLiteral("La donnée de suivi \"Poids\" existe déjà");
        QTest::newRow("409 with its reason") << 409 << QStringList{exists} << exists;
        QTest::newRow("403 with its reason") << 403 << QStringList{QStringLiteral("Accès refusé")}
                                             << QStringLiteral("Accès refusé");
        // Several messages are shown together, one per line in the order received.
        QTest::newRow("400 with two") << 400 << QStringList{QStringLiteral("Nom requis"), QStringLiteral("Date invalide")}
                                      << QStringLiteral("Nom requis\nDate invalide");
        // A message of blanks counts as none, so the text falls back on the status.
        QTest::newRow("409 with blanks only") << 409 << QStringList{QStringLiteral("  ")}
                                              << QStringLiteral("Le serveur a refusé la requête (HTTP 409\u00a0: conflit avec l'état du serveur).");
        QTest::newRow("500 with words") << 500 << QStringList{QStringLiteral("NullReferenceException")}
                                        << QStringLiteral("Le serveur a refusé la requête (HTTP 500\u00a0: erreur interne du serveur).");
    }

    void aRefusalIsToldInTheBackEndsWords()
    {
        QFETCH(int, status);
        QFETCH(QStringList, messages);
        QFETCH(QString, text);
        // The handler is kept by the server and runs later, so it holds its own copy of the
        // messages.
        fixture->server().route("POST", QStringLiteral("/api/v1/probe/refuse/:code"), Access::Public,
                                [messages](Request &r) {
                                    const int code = r.intParam(QStringLiteral("code"));
                                    return refused(messages, code, code);
                                });
        auto error = errorOf(source->client().post(refusingProbe, {status},
                                                   OrderedJson::object()));
        QVERIFY(error);
        QCOMPARE(error->httpStatus(), status);
        // The messages stay available as received even when text() passes over them, as with the
        // 500.
        QCOMPARE(error->serverMessages(), messages);
        QCOMPARE(error->text(), text);
    }

    // A time-out set for the run holds for every request sent from then on,
    // by a client made before it (the application's, at start) or after.
    void silentServerFailsByTheReceiveTimeout_data()
    {
        // True keeps the client that init() made before the override; false makes a new one after
        // it. Both must give up at the new delay.
        QTest::addColumn<bool>("madeBefore");
        QTest::newRow("client made before the time-out was set") << true;
        QTest::newRow("client made after") << false;
    }
    void silentServerFailsByTheReceiveTimeout()
    {
        QFETCH(bool, madeBefore);
        ApiSettings::overrideTimeouts(400, 800, 400);
        if (!madeBefore)
            source->initApiClient();
        fixture->server().fail("GET", QStringLiteral("/api/v1/probe/echo/:text"), Failure{.silent = true});
        QElapsedTimer clock;
        clock.start();
        auto error = errorOf(source->echo(QStringLiteral("x")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Timeout);
        // The receive limit is 400 ms; the 50 ms less allow for a timer that fires a little early.
        // An error well before that would not be the time-out.
        QVERIFY2(clock.elapsed() >= 350, qPrintable(QString::number(clock.elapsed())));
        // Well before the default ten seconds, however busy the machine.
        QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));
    }

    void timeOutSaysWhichDelayRanOut_data()
    {
        QTest::addColumn<bool>("duringHandshake");
        QTest::addColumn<QString>("text");
        // A TLS handshake that never completes: the request never goes out.
        QTest::newRow("connect") << true << QStringLiteral("Le serveur ne répond pas (délai de 0,5 s dépassé).");
        QTest::newRow("receive") << false << QStringLiteral("Le serveur ne répond pas (délai de 0,4 s dépassé).");
    }

    void timeOutSaysWhichDelayRanOut()
    {
        QFETCH(bool, duringHandshake);
        QFETCH(QString, text);
        // Only the delay under test is short: 500 ms to connect or 400 ms to receive, with the
        // others at 5 seconds. The figure in the message, 0,5 or 0,4, then tells which one ran
        // out.
        ApiSettings::overrideTimeouts(duringHandshake ? 500 : 5000, 5000, duringHandshake ? 5000 : 400);
        // It accepts the TCP connection but never answers the TLS greeting, so an https address
        // pointed at it hangs in the handshake. In the "receive" row it is left unused.
        Listener silent(Listener::Mode::Silent);
        if (duringHandshake)
            ApiSettings::overrideBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()));
        else
            fixture->server().fail("GET", QStringLiteral("/api/v1/probe/echo/:text"), Failure{.silent = true});
        source->initApiClient();
        auto error = errorOf(source->echo(QStringLiteral("x")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Timeout);
        QCOMPARE(error->text(), text);
    }

    void redirectIsNeverFollowed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("same address, other port") << QStringLiteral("127.0.0.1");
        QTest::newRow("plain http to another address") << QStringLiteral("127.0.0.2");
    }

    void redirectIsNeverFollowed()
    {
        QFETCH(QString, address);
        // Listens at the redirect's target, on a free port, to notice any attempt to go there.
        Listener elsewhere(Listener::Mode::Silent, QHostAddress(address));
        if (!elsewhere.isListening())
            QSKIP("this machine cannot listen on that loopback address");
        // Signed in so that there is a token which a followed redirect could carry along.
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        const QString target = QStringLiteral("http://%1:%2/api/v1/probe/echo/x").arg(address).arg(elsewhere.serverPort());
        fixture->server().fail("GET", QStringLiteral("/api/v1/probe/echo/:text"), Failure{.redirectTo = target});

        auto error = errorOf(source->echo(QStringLiteral("x")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Status);
        QCOMPARE(error->httpStatus(), 302);
        QCOMPARE(error->text(),
                 QStringLiteral("Le serveur a répondu par une redirection (HTTP 302), qui n'est jamais suivie."));
        // The first server got the request; the second got nothing at all, so
        // the token never travelled there (a followed redirect would also have
        // ended in a time-out against that silent listener, not in this error).
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/probe/echo/")).size(), 1);
        QCOMPARE(elsewhere.connections, 0);
        QVERIFY(elsewhere.received.isEmpty());
    }

    void aBodyLargerThanTheLimitIsRefusedWhileItArrives()
    {
        Listener huge(Listener::Mode::Oversized);
        // Options given directly: the base address, then two delays in milliseconds. ApiSettings
        // is not consulted for the address, so the fixture's server plays no part.
        ApiClient client({QStringLiteral("http://127.0.0.1:%1").arg(huge.serverPort()), 5000, 5000});
        auto error = errorOf(client.get(anything));
        QVERIFY(error);
        // Too large counts as an unreadable reply, not as a transport failure, although the
        // transfer is cut short.
        QCOMPARE(error->kind(), ApiError::Kind::Decode);
        QCOMPARE(error->text(), QStringLiteral("Réponse du serveur illisible\u00a0: le contenu dépasse 32 Mo."));
    }

    // A parser that recurses, or a tree freed recursively, could exhaust the stack at 200,000
    // levels, so the depth has to be caught while reading.
    void aDeeplyNestedReplyIsRefusedBeforeAnythingIsBuilt()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/probe/echo/:text"), Failure{.nestedDepth = 200'000});
        auto error = errorOf(source->echo(QStringLiteral("x")));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Decode);
        QVERIFY2(error->text().startsWith(QStringLiteral("Réponse du serveur illisible")), qPrintable(error->text()));
    }

    // The quote in the name would end the filename parameter, and the line breaks would start a
    // header and then the part's body. All three have to reach the wire as escapes within the
    // quoted value.
    void multipartFileNameCannotAddAHeader()
    {
        RawCapture wire;
        ApiClient client({QStringLiteral("http://127.0.0.1:%1").arg(wire.serverPort()), 5000, 5000});
        const QString fileName = QStringLiteral("dictée\".wav\r\nX-Injected: 1\r\n\r\nfaux");
        await(client.postMultipart(upload,
                                   {MultipartField{"audio", fileName, "audio/wav", "RIFF"}}));
        // RawCapture answers at the end of the headers, so the reply can be in before the part
        // itself; its content is waited for.
        QTRY_VERIFY(wire.last.contains("RIFF"));
        // The quote becomes %22 and each line break %0D%0A, while "é" stays as plain UTF-8. The
        // text "X-Injected: 1" is still there, but inside the file name.
        QVERIFY2(wire.last.contains("Content-Disposition: form-data; name=\"audio\"; filename=\"dict"
                                    + QStringLiteral("é").toUtf8() + "e%22.wav%0D%0AX-Injected: 1%0D%0A%0D%0Afaux\"\r\n"),
                 wire.last.constData());
        QVERIFY(!wire.last.contains("\r\nX-Injected"));
    }

    void longTimeoutClientKeepsItsConnectTimeout()
    {
        // The application's own time-outs, not those the fixture lengthens on a slow build.
        const QString address = ApiSettings::baseUrl();
        // This drops every override, the address included, which is why the address was read first
        // and is put back next.
        ApiSettings::resetOverrides();
        ApiSettings::overrideBaseUrl(address);
        source->initApiClientLongTimeout();
        // Only the delay to connect is doubled, to 20 seconds; the receive delay stays at 10.
        // Calling initApiClient() again returns to the ordinary 10 seconds.
        QCOMPARE(source->client().options().connectTimeoutMs, 20'000);
        QCOMPARE(source->client().options().receiveTimeoutMs, 10'000);
        source->initApiClient();
        QCOMPARE(source->client().options().connectTimeoutMs, 10'000);
    }

    // Nothing is expected to listen on port 1 of the loopback address, so the connection is turned
    // down at once.
    void unreachableServerIsATransportFailure()
    {
        ApiClient client({QStringLiteral("http://127.0.0.1:1"), 2000, 2000});
        auto error = errorOf(client.get(anything));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Transport);
        // Qt's English wording stays out of what the user reads.
        QCOMPARE(error->text(), QStringLiteral("Impossible de joindre le serveur."));
    }

    // A real TLS server presents a certificate that no authority vouches for. The client has to
    // stop in the handshake, with a kind of its own that is distinct from an unreachable server.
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
            // Takes every waiting connection, since one signal may stand for several.
            while (QTcpSocket *socket = tlsServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
                });
        });

        ApiClient client({QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.serverPort()), 5000, 5000});
        auto error = errorOf(client.get(anything));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Tls);
        QCOMPARE(error->text(), QStringLiteral("Connexion sécurisée refusée\u00a0: le certificat du serveur n'a pas pu être "
                                               "vérifié."));
    }

    // The two "http" rows are well-formed addresses refused for lack of encryption; the others are
    // no usable web address at all. The ftp row points at the loopback address, so there it is the
    // scheme that is refused.
    void plainHttpToAnotherMachineIsRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("base");
        // The kind travels as an int, so the test table needs no metatype for the enum.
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
        // Building the client with a bad address does not fail; the error comes from the first
        // request, as an ApiError like the others.
        ApiClient client({base, 1000, 1000});
        auto error = errorOf(client.get(anything));
        QVERIFY(error);
        QCOMPARE(int(error->kind()), kind);
    }

    // The whole 127 block counts, as do the IPv6 loopback and the name "localhost". The name has
    // to match entirely: one that merely begins with "localhost." belongs to some other machine.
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
        // An override set for the run is removed first, so that the variable is what decides the
        // address.
        ApiSettings::resetOverrides();
        qputenv("VELMOR_API_URL", "https://cabinet.example.org");
        QCOMPARE(ApiSettings::baseUrl(), QStringLiteral("https://cabinet.example.org"));
        qunsetenv("VELMOR_API_URL");
    }
};

// No widget is used here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"

// How a run ends: the shared network manager, and the thread it runs, are
// gone before the application object, whether the event loop ran or not;
// what it still ran is ended and its awaiters told.
#include "frame/net/ApiClient.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QProcess>
#include <QTest>

using standin::Failure;

namespace {

const ApiRequest heldProbe(Verb::get, "/api/v1/probe/held", Returns::record);

} // namespace

class TestAppExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theManagerGoesBeforeTheApplication_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("main returns") << QStringList{} << QStringList{"manager gone, application whole"};
        QTest::newRow("event loop ends") << QStringList{QStringLiteral("exec")}
                                         << QStringList{"manager gone, application whole", "event loop ended"};
    }
    void theManagerGoesBeforeTheApplication()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        QProcess probe;
        probe.setProgram(QStringLiteral(VELMOR_EXIT_PROBE));
        probe.setArguments(arguments);
        probe.start();
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    }

    // A request on the way when the network is released ends with a
    // transport failure for its awaiter; the next request gets a new manager.
    void releasingEndsWhatIsRunning()
    {
        StandinFixture fixture;
        fixture.server().route("GET", QStringLiteral("/api/v1/probe/held"), standin::Access::Public,
                               [](standin::Request &) { return standin::ok(true); });
        fixture.server().fail("GET", "/api/v1/probe/held", Failure{.held = true, .times = 1});
        ApiClient client({.baseUrl = fixture.server().baseUrl()});
        QPointer<QNetworkAccessManager> manager = ApiClient::network();
        QCoro::Task<ApiReply> pending = client.get(heldProbe);
        QTRY_COMPARE(fixture.server().heldCount(), 1);
        ApiClient::releaseNetwork();
        QVERIFY(!manager);
        QString failure;
        try {
            (void)await(std::move(pending));
        } catch (const ApiError &error) {
            failure = error.text();
        }
        QCOMPARE(failure, QStringLiteral("Impossible de joindre le serveur."));
        fixture.server().releaseHeld();
        QVERIFY(ApiClient::network() && ApiClient::network() != manager.data());
    }
};

QTEST_MAIN(TestAppExit)
#include "tst_app_exit.moc"

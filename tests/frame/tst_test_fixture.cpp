// What the tests' fixture guarantees every test: a held answer waits for its
// release, not for the client's time-out, unless the test set a time-out of
// its own; a window a test function leaves behind is named at its end; and an
// editor the program destroys while it holds unanswered typing fails the test.
#include "frame/net/ApiClient.h"
#include "frame/net/ApiSettings.h"
#include "standin/StandinServer.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "tests/support/LostTyping.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>

using standin::Failure;

namespace {

const ApiRequest heldProbe(Verb::get, "/api/v1/probe/held", Returns::record);

// The client's time-outs that run for a request still on its way.
int runningTimeouts()
{
    int running = 0;
    for (QNetworkReply *reply : ApiClient::network()->findChildren<QNetworkReply *>())
        if (reply->isRunning())
            for (QTimer *timer : reply->findChildren<QTimer *>())
                running += timer->isActive() ? 1 : 0;
    return running;
}

} // namespace

class TestTestFixture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aHeldAnswerWaitsForItsRelease_data()
    {
        QTest::addColumn<bool>("timeoutAsked");
        QTest::newRow("no time-out asked") << false;
        QTest::newRow("the test's own time-out") << true;
    }
    void aHeldAnswerWaitsForItsRelease()
    {
        QFETCH(bool, timeoutAsked);
        StandinFixture fixture;
        fixture.server().route("GET", QStringLiteral("/api/v1/probe/held"), standin::Access::Public,
                               [](standin::Request &) { return standin::ok(true); });
        if (timeoutAsked)
            ApiSettings::overrideTimeouts(300, 300, 300);
        fixture.server().fail("GET", QStringLiteral("/api/v1/probe/held"), Failure{.held = true, .times = 1});
        // As a data source makes its client: from the settings of the run.
        ApiClient client({ApiSettings::baseUrl(), ApiSettings::connectTimeoutMs(), ApiSettings::receiveTimeoutMs()});
        QCoro::Task<ApiReply> pending = client.get(heldProbe);
        QTRY_COMPARE(fixture.server().heldCount(), 1);
        if (timeoutAsked) {
            QString failure;
            try {
                (void)await(std::move(pending));
            } catch (const ApiError &error) {
                failure = error.text();
            }
            QVERIFY2(failure.startsWith(QStringLiteral("Le serveur ne répond pas")), qPrintable(failure));
            fixture.server().releaseHeld();
            return;
        }
        // However long the release takes, nothing on the client's side ends the wait.
        QCOMPARE(runningTimeouts(), 0);
        QCOMPARE(fixture.server().releaseHeld(), 1);
        const ApiReply reply = await(std::move(pending));
        QCOMPARE(reply.status, 200);
    }

    // Time-outs set after the hold was arranged are the test's: they hold again.
    void timeoutsSetLaterTakeOver()
    {
        StandinFixture fixture;
        fixture.server().fail("GET", QStringLiteral("/api/v1/probe/held"), Failure{.held = true, .times = 1});
        QVERIFY(ApiSettings::timeoutsLifted());
        ApiSettings::overrideTimeouts(300, 300, 300);
        QVERIFY(!ApiSettings::timeoutsLifted());
    }

    void aWindowLeftBehindIsNamed()
    {
        auto before = std::make_unique<QLabel>();
        StandinFixture fixture;
        QCOMPARE(fixture.windowsLeft(), QStringList());
        auto *stray = new QLabel;
        stray->setObjectName(QStringLiteral("stray"));
        stray->setWindowTitle(QStringLiteral("Aperçu"));
        auto *closing = new QLabel;
        closing->deleteLater();
        QCOMPARE(fixture.windowsLeft(), QStringList{QStringLiteral("QLabel \"stray\" (Aperçu)")});
        // A window inside another is not one of its own.
        auto *inner = new QLabel(before.get());
        Q_UNUSED(inner);
        delete stray;
        QCOMPARE(fixture.windowsLeft(), QStringList());
    }

    void anEditorDestroyedWithUnansweredTypingFailsTheTest_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fails");
        QTest::newRow("typed, deleted by a click") << true << "click deletes" << true;
        QTest::newRow("typed, deleted later by a click") << true << "click deletes later" << true;
        QTest::newRow("typed, its window deleted by a click") << true << "click deletes window part" << true;
        QTest::newRow("nothing typed, deleted by a click") << false << "click deletes" << false;
        QTest::newRow("typed, dropped through the question") << true << "click drops then deletes" << false;
        QTest::newRow("typed, left by the test to its end") << true << "test deletes" << false;
    }
    void anEditorDestroyedWithUnansweredTypingFailsTheTest()
    {
        QFETCH(bool, typed);
        QFETCH(QString, how);
        QFETCH(bool, fails);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *part = new QFrame(&window);
        part->setObjectName(QStringLiteral("notePart"));
        auto *editor = new QWidget(part);
        editor->setObjectName(QStringLiteral("officeNote"));
        auto *field = new QLineEdit(editor);
        (void)new QVBoxLayout(part);
        part->layout()->addWidget(editor);
        auto *replace = new QPushButton(QStringLiteral("Autre section"), &window);
        layout->addWidget(part);
        layout->addWidget(replace);
        unsavedtyping::declare(editor, {.what = QStringLiteral("la note")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QWidget> watched(editor);
        QObject::connect(replace, &QPushButton::clicked, &window, [&] {
            if (how == QLatin1String("click deletes"))
                delete editor;
            else if (how == QLatin1String("click deletes later"))
                editor->deleteLater();
            else if (how == QLatin1String("click deletes window part"))
                delete part;
            else if (how == QLatin1String("click drops then deletes")) {
                // As the question's "Quitter sans enregistrer" leaves it.
                unsavedtyping::release(editor);
                delete editor;
            }
        });
        testing::LostTypingCapture capture;
        if (typed)
            QTest::keyClicks(field, QStringLiteral("Ferme le lundi"));
        if (how == QLatin1String("test deletes"))
            delete editor;
        else
            QTest::mouseClick(replace, Qt::LeftButton);
        QTRY_VERIFY(!watched);
        const QStringList seen = capture.seen();
        QCOMPARE(seen.size(), fails ? 1 : 0);
        if (!fails)
            return;
        // Named by what the question says, the widget, where it sat and what went.
        QVERIFY2(seen.first().contains(QStringLiteral("\"la note\", QWidget \"officeNote\"")), qPrintable(seen.first()));
        const QString partGoing = how == QLatin1String("click deletes window part") ? QStringLiteral(" (being destroyed)")
                                                                                    : QString();
        QVERIFY2(seen.first().contains(QStringLiteral("QFrame \"notePart\"%1 > QWidget \"officeNote\" (being destroyed)")
                                           .arg(partGoing)),
                 qPrintable(seen.first()));
    }
};

QTEST_MAIN(TestTestFixture)
#include "tst_test_fixture.moc"

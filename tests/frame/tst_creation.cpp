// A creation whose answer never came is an unknown outcome: which failures
// count as such, and how a form's second press reads back before it creates.
#include "frame/net/ApiSettings.h"
#include "frame/net/Creation.h"
#include "frame/net/RemoteDataSource.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

const ApiRequest thingCreation(Verb::post, "/api/v1/things/create", Returns::newId);

// A data source that creates one thing, guarded as the features guard theirs.
class ThingSource : public RemoteDataSource
{
public:
    QCoro::Task<ApiResult<int>> create()
    {
        return guard::asFailure(send());
    }
    QCoro::Task<ApiResult<int>> createAs500()
    {
        return guard::asStatus500(send());
    }

private:
    QCoro::Task<ApiResult<int>> send()
    {
        attachBearerToken();
        OrderedJson body;
        body["label"] = "x";
        const ApiReply reply = co_await client().post(thingCreation, body);
        co_return replies::envelope<int>(reply, [](const Json &data) { return data.get<int>(); });
    }
};

// What the back-end did with a scripted creation, press by press.
struct Script
{
    QList<bool> readable;                // per reading: could it be read
    QList<bool> arrivedWhenRead;         // per reading: was the earlier one there
    QList<int> createOutcome;            // per creation: 0 answered, 1 refused, 2 unanswered
    int reads = 0;
    int creates = 0;
};

const creation::Wording wording{QStringLiteral("La chose a peut-être déjà été enregistrée."),
                                QStringLiteral("La chose envoyée plus tôt était bien arrivée.")};

QCoro::Task<ApiResult<int>> press(creation::Unanswered<QString> memory, std::shared_ptr<Script> script)
{
    creation::Steps<QString, int> steps;
    steps.findArrived = [script](QString sent) -> QCoro::Task<creation::ReadBack<int>> {
        const int at = script->reads++;
        if (!script->readable.value(at, true))
            co_return creation::ReadBack<int>::failed();
        if (script->arrivedWhenRead.value(at, false) && sent == QLatin1String("chose"))
            co_return creation::ReadBack<int>::found(41);
        co_return creation::ReadBack<int>::nothing();
    };
    steps.create = [script](QString) -> QCoro::Task<ApiResult<int>> {
        const int outcome = script->createOutcome.value(script->creates++, 0);
        if (outcome == 0)
            co_return ApiResult<int>::success(42);
        ApiResult<int> failed = ApiResult<int>::failure(QStringLiteral("Le serveur ne répond pas."));
        failed.unanswered = outcome == 2;
        if (outcome == 1)
            failed.messages = {QStringLiteral("Refusé.")};
        co_return failed;
    };
    steps.wording = wording;
    co_return co_await creation::createOnce(memory, QStringLiteral("chose"), std::move(steps));
}

} // namespace

class TestCreation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a failure that may have left the request stored on the back-end
    // marks the result: a refusal or an unreadable answer is an answer.
    void onlyAMissingAnswerLeavesTheOutcomeUnknown_data()
    {
        QTest::addColumn<QString>("backEnd");
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("answer held past the time-out") << QStringLiteral("held") << true;
        QTest::newRow("never answers") << QStringLiteral("silent") << true;
        QTest::newRow("nobody listening") << QStringLiteral("stopped") << true;
        QTest::newRow("status 500") << QStringLiteral("500") << false;
        QTest::newRow("status 400") << QStringLiteral("400") << false;
        QTest::newRow("unreadable body") << QStringLiteral("malformed") << false;
        QTest::newRow("refused in its envelope") << QStringLiteral("refused") << false;
    }
    void onlyAMissingAnswerLeavesTheOutcomeUnknown()
    {
        QFETCH(QString, backEnd);
        QFETCH(bool, unanswered);
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        fixture.server().route("POST", QStringLiteral("/api/v1/things/create"), Access::SignedIn,
                               [](Request &) { return ok(7); });
        // Held or silent, the answer never comes on its own: only the time-out ends the request.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs, testing::silenceTimeoutMs, testing::silenceTimeoutMs);
        Failure failure;
        if (backEnd == QLatin1String("held"))
            failure.held = true;
        else if (backEnd == QLatin1String("silent"))
            failure.silent = true;
        else if (backEnd == QLatin1String("malformed"))
            failure.malformedBody = true;
        else if (backEnd == QLatin1String("refused"))
            failure.body = OrderedJson::parse(R"({"succeeded": false, "messages": ["Non."], "data": null})");
        else if (backEnd != QLatin1String("stopped"))
            failure.status = backEnd.toInt();
        fixture.server().fail("POST", QStringLiteral("/api/v1/things/create"), failure);
        // A port of this machine where nothing listens: the connection is refused.
        if (backEnd == QLatin1String("stopped"))
            ApiSettings::overrideBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        ThingSource source;
        source.initApiClient();
        const ApiResult<int> asFailure = await(source.create());
        QVERIFY(!asFailure.succeeded);
        QCOMPARE(asFailure.unanswered, unanswered);
        const ApiResult<int> as500 = await(source.createAs500());
        QVERIFY(!as500.succeeded);
        QCOMPARE(as500.unanswered, unanswered);
        fixture.server().releaseHeld();
    }

    // Press after press, what is read and what is sent.
    void aSecondPressReadsBackBeforeItCreates_data()
    {
        QTest::addColumn<QList<int>>("createOutcome");
        QTest::addColumn<QList<bool>>("readable");
        QTest::addColumn<QList<bool>>("arrivedWhenRead");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("creates");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("lastMessage");
        QTest::newRow("answered at once") << QList<int>{0} << QList<bool>{} << QList<bool>{} << 1 << 0 << 1 << true
                                          << QString();
        QTest::newRow("refused, pressed again: sent again without reading")
            << QList<int>{1, 0} << QList<bool>{} << QList<bool>{} << 2 << 0 << 2 << true << QString();
        QTest::newRow("unanswered: says it may be saved")
            << QList<int>{2} << QList<bool>{} << QList<bool>{} << 1 << 0 << 1 << false << wording.maybeSaved;
        QTest::newRow("unanswered, it had arrived: adopted, nothing sent")
            << QList<int>{2} << QList<bool>{true} << QList<bool>{true} << 2 << 1 << 1 << true << wording.adopted;
        QTest::newRow("unanswered, it had not arrived: sent once more")
            << QList<int>{2, 0} << QList<bool>{true} << QList<bool>{false} << 2 << 1 << 2 << true << QString();
        QTest::newRow("unanswered, the reading fails too: nothing sent")
            << QList<int>{2} << QList<bool>{false} << QList<bool>{} << 2 << 1 << 1 << false << wording.maybeSaved;
        QTest::newRow("reading failed, then it reads it there: adopted")
            << QList<int>{2} << QList<bool>{false, true} << QList<bool>{false, true} << 3 << 2 << 1 << true
            << wording.adopted;
        QTest::newRow("adopted, a new press is a new creation")
            << QList<int>{2, 0} << QList<bool>{true} << QList<bool>{true} << 3 << 1 << 2 << true << QString();
    }
    void aSecondPressReadsBackBeforeItCreates()
    {
        QFETCH(QList<int>, createOutcome);
        QFETCH(QList<bool>, readable);
        QFETCH(QList<bool>, arrivedWhenRead);
        QFETCH(int, presses);
        QFETCH(int, reads);
        QFETCH(int, creates);
        QFETCH(bool, succeeded);
        QFETCH(QString, lastMessage);
        auto script = std::make_shared<Script>();
        script->createOutcome = createOutcome;
        script->readable = readable;
        script->arrivedWhenRead = arrivedWhenRead;
        const creation::Unanswered<QString> memory =
            creation::memoryFor<QString>(QStringLiteral("POST /api/v1/things/create"), QString::fromUtf8(QTest::currentDataTag()));
        ApiResult<int> last;
        for (int i = 0; i < presses; ++i)
            last = await(press(memory, script));
        QCOMPARE(script->reads, reads);
        QCOMPARE(script->creates, creates);
        QCOMPARE(last.succeeded, succeeded);
        QCOMPARE(last.messages.value(0), lastMessage);
        if (lastMessage == wording.adopted)
            QCOMPARE(last.data, std::optional<int>(41));
        // Still unknown after the last press: the form keeps what it sent.
        QCOMPARE(memory.pending(), !succeeded);
        QCOMPARE(last.unanswered, !succeeded);
    }

    // A form closed after a time-out and opened again finds what the first
    // one sent, for the same owner only, until the session ends.
    void theMemoryOutlivesItsFormUntilLogout()
    {
        const QString kind = QStringLiteral("POST /api/v1/things/create");
        auto script = std::make_shared<Script>();
        script->createOutcome = {2, 0};
        script->arrivedWhenRead = {true};
        {
            const ApiResult<int> first = await(press(creation::memoryFor<QString>(kind, QStringLiteral("7")), script));
            QVERIFY(first.unanswered);
        }
        QVERIFY(creation::memoryFor<QString>(kind, QStringLiteral("7")).pending());
        QVERIFY(!creation::memoryFor<QString>(kind, QStringLiteral("8")).pending());
        QVERIFY(!creation::memoryFor<QString>(QStringLiteral("POST /api/v1/other/create"), QStringLiteral("7")).pending());
        const ApiResult<int> reopened = await(press(creation::memoryFor<QString>(kind, QStringLiteral("7")), script));
        QVERIFY(reopened.succeeded);
        QCOMPARE(reopened.messages.value(0), wording.adopted);
        QCOMPARE(script->creates, 1);

        script->createOutcome = {2, 2};
        script->creates = 0;
        QVERIFY(await(press(creation::memoryFor<QString>(kind, QStringLiteral("7")), script)).unanswered);
        creation::forgetAll();
        QVERIFY(!creation::memoryFor<QString>(kind, QStringLiteral("7")).pending());
    }

    // The unknown outcome speaks once: the transport's own words would only
    // repeat it, joined to it as one run-on line.
    void anUnknownOutcomeSaysItOnce()
    {
        auto script = std::make_shared<Script>();
        script->createOutcome = {2};
        const ApiResult<int> first =
            await(press(creation::memoryFor<QString>(QStringLiteral("POST /api/v1/things/create"), QStringLiteral("once")), script));
        QCOMPARE(first.messages, QStringList{wording.maybeSaved});
    }
};

QTEST_GUILESS_MAIN(TestCreation)
#include "tst_creation.moc"

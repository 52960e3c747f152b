// A creation whose answer never came is an unknown outcome: which failures
// count as such, and how a form's second press reads back before it creates.
#include "frame/net/ApiSettings.h"
#include "frame/net/Creation.h"
#include "frame/net/RemoteDataSource.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// The path has to match the one the test routes and scripts on the server, as that is how the
// failure finds this request.
const ApiRequest thingCreation(Verb::post, "/api/v1/things/create", Returns::newId);

// A data source that creates one thing, guarded as the features guard theirs.
class ThingSource : public RemoteDataSource
{
public:
    // Shares send() with createAs500(), so that both guards meet the same failures and can be
    // compared on the `unanswered` mark they leave.
    QCoro::Task<ApiResult<int>> create()
    {
        return guard::asFailure(send());
    }
    QCoro::Task<ApiResult<int>> createAs500()
    {
        return guard::asStatus500(send());
    }

private:
    // The token is attached before the request goes out. `body` lives in the coroutine's frame, so
    // it is still there while the post is awaited. The reply's data is read as a plain integer,
    // the new id.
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
    // Both the number of readings so far and the place of the next one in the two lists above;
    // `creates` does the same for createOutcome.
    int reads = 0;
    int creates = 0;
};

// The first text is `maybeSaved`, the second `adopted`. They differ from the messages the scripted
// steps produce, so a test can tell who spoke.
const creation::Wording wording{QStringLiteral("La chose a peut-être déjà été enregistrée."),
                                QStringLiteral("La chose envoyée plus tôt était bien arrivée.")};

// One press of the form's button, with the script playing the back-end. `memory` is passed by
// value, yet what a press records is seen by the caller afterwards: copies are handles on the same
// record.
QCoro::Task<ApiResult<int>> press(creation::Unanswered<QString> memory, std::shared_ptr<Script> script)
{
    creation::Steps<QString, int> steps;
    steps.findArrived = [script](QString sent) -> QCoro::Task<creation::ReadBack<int>> {
        const int at = script->reads++;
        // Past the end of its list a reading succeeds, and past the end of the next one it finds
        // nothing. Empty lists therefore describe a back-end that can be read and holds no earlier
        // record.
        if (!script->readable.value(at, true))
            co_return creation::ReadBack<int>::failed();
        // The text must also be the one that was sent, so a reading made with the wrong draft
        // finds nothing. The id 41 differs from the 42 of a creation, which shows where a result
        // came from.
        if (script->arrivedWhenRead.value(at, false) && sent == QLatin1String("chose"))
            co_return creation::ReadBack<int>::found(41);
        co_return creation::ReadBack<int>::nothing();
    };
    steps.create = [script](QString) -> QCoro::Task<ApiResult<int>> {
        // With no outcome left in the list, the creation is answered.
        const int outcome = script->createOutcome.value(script->creates++, 0);
        if (outcome == 0)
            co_return ApiResult<int>::success(42);
        ApiResult<int> failed = ApiResult<int>::failure(QStringLiteral("Le serveur ne répond pas."));
        // Separates the two failures: 2 leaves the outcome unknown, while 1 is a definite refusal
        // with its own message, after which nothing has to be read back.
        failed.unanswered = outcome == 2;
        if (outcome == 1)
            failed.messages = {QStringLiteral("Refusé.")};
        co_return failed;
    };
    steps.wording = wording;
    co_return co_await creation::createOnce(memory, QStringLiteral("chose"), std::move(steps));
}

// A back-end holding the drafts `stored` (each under 100 + its place), and
// what was read back and sent, in order.
struct Drafts
{
    // The place in this list gives the id of an adopted draft: the first is 100. Creations are
    // numbered from 201, so the two ranges do not meet.
    QStringList stored;
    QList<bool> readable;        // per reading
    QList<int> createOutcome;    // per creation: 0 answered, 2 unanswered
    QStringList read;
    QStringList sent;
};

// Like press(), but with a draft that varies and an `editor` that says which form wrote it. Texts
// are logged in order, so a test can check which drafts were read and which were sent.
QCoro::Task<ApiResult<int>> pressDraft(creation::Unanswered<QString> memory, std::shared_ptr<Drafts> backEnd,
                                       QString draft, std::shared_ptr<const void> editor)
{
    creation::Steps<QString, int> steps;
    steps.findArrived = [backEnd](QString sent) -> QCoro::Task<creation::ReadBack<int>> {
        // The size of the log is the index of this reading, so it is taken before the draft is
        // appended; the other way round, the first reading would use the second entry.
        const bool readable = backEnd->readable.value(backEnd->read.size(), true);
        backEnd->read << sent;
        if (!readable)
            co_return creation::ReadBack<int>::failed();
        if (backEnd->stored.contains(sent))
            co_return creation::ReadBack<int>::found(100 + int(backEnd->stored.indexOf(sent)));
        co_return creation::ReadBack<int>::nothing();
    };
    steps.create = [backEnd](QString sent) -> QCoro::Task<ApiResult<int>> {
        // Again taken before the append. The id below uses the size after it: the second draft
        // sent gets 202.
        const int outcome = backEnd->createOutcome.value(backEnd->sent.size(), 0);
        backEnd->sent << sent;
        if (outcome == 0)
            co_return ApiResult<int>::success(200 + int(backEnd->sent.size()));
        ApiResult<int> failed = ApiResult<int>::failure(QStringLiteral("Le serveur ne répond pas."));
        failed.unanswered = true;
        co_return failed;
    };
    steps.wording = wording;
    // Ties the sending to its form, so that a later press from the same one can continue it even
    // with a changed text.
    steps.draft = std::move(editor);
    co_return co_await creation::createOnce(memory, std::move(draft), std::move(steps));
}

} // namespace

// Covers two layers. The first test sends real requests to a local server to see which failures
// are marked as unanswered. The others replace the back-end with scripted steps and follow
// creation::createOnce through successive presses, by what it reads, sends, returns and still
// remembers.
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
        // Left to itself the route would answer 7, so a result that did not succeed shows that the
        // scripted failure took effect.
        fixture.server().route("POST", QStringLiteral("/api/v1/things/create"), Access::SignedIn,
                               [](Request &) { return ok(7); });
        // Held or silent, the answer never comes on its own: only the time-out ends the request.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        Failure failure;
        // The row's text selects how the server fails, and a number becomes the status: "400"
        // gives 400. With "stopped" no branch applies and the failure keeps its defaults, as the
        // request will not reach this server.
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
        // Set up after the time-outs and the address have been overridden, so that its client is
        // built with them in place.
        ThingSource source;
        source.initApiClient();
        const ApiResult<int> asFailure = await(source.create());
        QVERIFY(!asFailure.succeeded);
        QCOMPARE(asFailure.unanswered, unanswered);
        // The other guard words the failure in its own way but must agree on whether the outcome
        // is unknown.
        const ApiResult<int> as500 = await(source.createAs500());
        QVERIFY(!as500.succeeded);
        QCOMPARE(as500.unanswered, unanswered);
        // Lets go of the requests still held in the "held" row before the fixture is destroyed.
        fixture.server().releaseHeld();
    }

    // Press after press, what is read and what is sent.
    void aSecondPressReadsBackBeforeItCreates_data()
    {
        // The three lists script the back-end, one entry per creation or reading. `presses` says
        // how often the button is pressed, `reads` and `creates` are totals over all the presses,
        // and the last two columns describe the final result alone.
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
        // A refusal leaves nothing pending. The second press goes straight to a creation, which
        // gives 2 creations and 0 readings.
        QTest::newRow("refused, pressed again: sent again without reading")
            << QList<int>{1, 0} << QList<bool>{} << QList<bool>{} << 2 << 0 << 2 << true << QString();
        QTest::newRow("unanswered: says it may be saved")
            << QList<int>{2} << QList<bool>{} << QList<bool>{} << 1 << 0 << 1 << false << wording.maybeSaved;
        // The first press ends unanswered. The second reads, finds 41 and returns it as its own
        // success, so the count of creations stays at 1.
        QTest::newRow("unanswered, it had arrived: adopted, nothing sent")
            << QList<int>{2} << QList<bool>{true} << QList<bool>{true} << 2 << 1 << 1 << true << wording.adopted;
        QTest::newRow("unanswered, it had not arrived: sent once more")
            << QList<int>{2, 0} << QList<bool>{true} << QList<bool>{false} << 2 << 1 << 2 << true << QString();
        // While the reading fails nobody knows whether the record exists, and sending again could
        // make a second one. The press reports the same doubt as before.
        QTest::newRow("unanswered, the reading fails too: nothing sent")
            << QList<int>{2} << QList<bool>{false} << QList<bool>{} << 2 << 1 << 1 << false << wording.maybeSaved;
        // The second press cannot read, so the first `false` in arrivedWhenRead is not looked at.
        // The third uses the second entries, finds 41 and adopts it: 2 readings, 1 creation.
        QTest::newRow("reading failed, then it reads it there: adopted")
            << QList<int>{2} << QList<bool>{false, true} << QList<bool>{false, true} << 3 << 2 << 1 << true
            << wording.adopted;
        // Adoption settles the pending sending. The third press therefore creates without reading,
        // takes the second outcome, 0, and ends with 42 and no message.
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
        // The memory outlives the handle, so the row's name is used as the owner: a sending left
        // unknown by one row is not found by the next.
        const creation::Unanswered<QString> memory =
            creation::memoryFor<QString>(QStringLiteral("POST /api/v1/things/create"), QString::fromUtf8(QTest::currentDataTag()));
        ApiResult<int> last;
        for (int i = 0; i < presses; ++i)
            last = await(press(memory, script));
        QCOMPARE(script->reads, reads);
        QCOMPARE(script->creates, creates);
        QCOMPARE(last.succeeded, succeeded);
        QCOMPARE(last.messages.value(0), lastMessage);
        // 41 comes from a reading and 42 from a creation, so this shows that the earlier record
        // was returned.
        if (lastMessage == wording.adopted)
            QCOMPARE(last.data, std::optional<int>(41));
        // Still unknown after the last press: the form keeps what it sent.
        QCOMPARE(memory.pending(), !succeeded);
        // Holds for the whole table because the one row with a refusal goes on to succeed: a last
        // press that fails here has an unknown outcome.
        QCOMPARE(last.unanswered, !succeeded);
    }

    // What a press sends decides what it continues: the same draft adopts
    // what arrived of it, another is another record, never the first one.
    void onlyTheSameDraftContinuesASending_data()
    {
        // `presses` lists the draft of each press. `stored` is what the back-end holds from the
        // start, and `sent` and `read` are the expected logs in order. `stillUnknown` is what the
        // memory should keep at the end.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("oneEditor");
        QTest::addColumn<QList<int>>("createOutcome");
        QTest::addColumn<QList<bool>>("readable");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<int>("lastId");
        QTest::addColumn<QStringList>("stillUnknown");
        const QStringList none;
        // A is sent and goes unanswered. The second press reads A, finds it first in `stored` and
        // returns 100 without sending.
        QTest::newRow("the same draft again: adopted, nothing sent")
            << QStringList{"A", "A"} << false << QList<int>{2} << QList<bool>{} << QStringList{"A"} << QStringList{"A"}
            << QStringList{"A"} << 100 << none;
        // B is not held up by A: it is sent second and gets 202. Once B is answered A is read back
        // and found, which settles it without changing the result or message of B.
        QTest::newRow("another draft: sent as its own, the first read back after it")
            << QStringList{"A", "B"} << false << QList<int>{2, 0} << QList<bool>{} << QStringList{"A"}
            << QStringList{"A", "B"} << QStringList{"A"} << 202 << none;
        QTest::newRow("another draft, the first not there: sent, the first forgotten")
            << QStringList{"A", "B"} << false << QList<int>{2, 0} << QList<bool>{} << none << QStringList{"A", "B"}
            << QStringList{"A"} << 202 << none;
        // The reading after B fails, so A stays pending. The third press reads A again, past the
        // end of `readable` and so with success, and adopts 100. That makes two readings of A and
        // none of B.
        QTest::newRow("another draft, the first unreadable: kept for its own press")
            << QStringList{"A", "B", "A"} << false << QList<int>{2, 0} << QList<bool>{false} << QStringList{"A"}
            << QStringList{"A", "B"} << QStringList{"A", "A"} << 100 << none;
        // B is unanswered as well, and no reading of A follows it. The one reading in the log
        // belongs to the third press, which adopts A and leaves B unknown.
        QTest::newRow("two left unanswered, the first pressed again: adopted, the second kept")
            << QStringList{"A", "B", "A"} << false << QList<int>{2, 2} << QList<bool>{} << QStringList{"A", "B"}
            << QStringList{"A", "B"} << QStringList{"A"} << 100 << QStringList{"B"};
        // The reading asks for A, the text that was sent, not the edited one. Since A is found,
        // the press returns 100 and the later edits are not sent.
        QTest::newRow("one editor, edited since: continues what it sent")
            << QStringList{"A", "A et plus"} << true << QList<int>{2} << QList<bool>{} << QStringList{"A"}
            << QStringList{"A"} << QStringList{"A"} << 100 << none;
        // The same texts as in the row above, but from two forms: the shared beginning counts for
        // nothing, and the second text is a creation of its own, 202.
        QTest::newRow("another editor, another text: sent as its own")
            << QStringList{"A", "A et plus"} << false << QList<int>{2, 0} << QList<bool>{} << QStringList{"A"}
            << QStringList{"A", "A et plus"} << QStringList{"A"} << 202 << none;
    }
    void onlyTheSameDraftContinuesASending()
    {
        QFETCH(QStringList, presses);
        QFETCH(bool, oneEditor);
        QFETCH(QList<int>, createOutcome);
        QFETCH(QList<bool>, readable);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, read);
        QFETCH(int, lastId);
        QFETCH(QStringList, stillUnknown);
        auto backEnd = std::make_shared<Drafts>();
        backEnd->stored = stored;
        backEnd->readable = readable;
        backEnd->createOutcome = createOutcome;
        const auto memory = creation::memoryFor<QString>(QStringLiteral("POST /api/v1/things/create"),
                                                         QString::fromUtf8(QTest::currentDataTag()));
        // Serves as an identity only: the integer is not read, and what matters is whether two
        // presses hold the same pointer.
        const auto editor = std::make_shared<int>(0);
        ApiResult<int> last;
        for (const QString &draft : presses) {
            // A form of its own for each press, unless one editor writes them all.
            const std::shared_ptr<const void> from = oneEditor ? editor : std::make_shared<int>(0);
            last = await(pressDraft(memory, backEnd, draft, from));
        }
        QCOMPARE(backEnd->sent, sent);
        QCOMPARE(backEnd->read, read);
        QVERIFY2(last.succeeded, qPrintable(last.joinedMessages()));
        QCOMPARE(last.data, std::optional<int>(lastId));
        // Ids below 200 come from `stored` and must carry the adoption text. Those from 201 up are
        // fresh creations and must carry no message.
        QCOMPARE(last.messages.value(0), lastId < 200 ? wording.adopted : QString());
        // Checks the drafts themselves, not just that something is pending, so the wrong one being
        // forgotten would show.
        QCOMPARE(memory.sent(), stillUnknown);
    }

    // A form closed after a time-out and opened again finds what the first
    // one sent, for the same owner only, until the session ends.
    void theMemoryOutlivesItsFormUntilLogout()
    {
        const QString kind = QStringLiteral("POST /api/v1/things/create");
        auto script = std::make_shared<Script>();
        // The second outcome is there to be left unused: if the reopened form sent again it would
        // succeed with 42, and the count of creations would give it away.
        script->createOutcome = {2, 0};
        script->arrivedWhenRead = {true};
        {
            // The handle exists for this press alone, as with a form that is closed afterwards.
            // What it recorded has to be found again through the same kind and owner.
            const ApiResult<int> first = await(press(creation::memoryFor<QString>(kind, QStringLiteral("7")), script));
            QVERIFY(first.unanswered);
        }
        QVERIFY(creation::memoryFor<QString>(kind, QStringLiteral("7")).pending());
        // Another owner, and below another kind of creation, must find nothing: both parts of the
        // key count.
        QVERIFY(!creation::memoryFor<QString>(kind, QStringLiteral("8")).pending());
        QVERIFY(!creation::memoryFor<QString>(QStringLiteral("POST /api/v1/other/create"), QStringLiteral("7")).pending());
        const ApiResult<int> reopened = await(press(creation::memoryFor<QString>(kind, QStringLiteral("7")), script));
        QVERIFY(reopened.succeeded);
        QCOMPARE(reopened.messages.value(0), wording.adopted);
        QCOMPARE(script->creates, 1);

        script->createOutcome = {2, 2};
        // Rewinds the script so that the next press takes the first outcome again. The adoption
        // above has settled the memory, so that press creates without reading and ends unanswered.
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
        // Compares the whole list, so the failed step's own message must have been replaced, not
        // joined by a second one.
        QCOMPARE(first.messages, QStringList{wording.maybeSaved});
    }
};

// No widgets are used here, so a core application is enough. It still provides the event loop that
// the network requests and awaited tasks run on.
QTEST_GUILESS_MAIN(TestCreation)
#include "tst_creation.moc"

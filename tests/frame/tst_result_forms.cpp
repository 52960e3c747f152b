/*
 * Checks how replies of the server become results, one reading form at a time. FormsSource asks
 * for the same route in each form, and the route answers with whatever body and status the test
 * last gave to reply(). The unguarded coroutines let errors escape, and the guard functions around
 * them turn those errors into failed results. Tests either shape the body themselves or have the
 * server spoil it through fail(), then compare the result's flag, messages, data and status.
 */
#include "frame/net/RemoteDataSource.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

struct Item
{
    int id = 0;
    QString label;
};

// A missing or mistyped key raises an error that names it. The braces evaluate from left to right,
// so when both keys are bad it is id that gets reported.
Item readItem(const Json &value)
{
    json::requireObject(value, "item");
    return {json::requireInt(value, "id"), json::requireString(value, "label")};
}

const ApiRequest formsReply(Verb::get, "/api/v1/forms/reply", Returns::record);

// One data source per form, as the features write them.
class FormsSource : public RemoteDataSource
{
public:
    // Not a coroutine itself: it hands the task of envelopeUnguarded() to the guard, which turns
    // an error raised inside it into a failed result. The unguarded half stays callable so that a
    // test can put another guard around it.
    QCoro::Task<ApiResult<Item>> envelope()
    {
        return guard::asFailure(envelopeUnguarded());
    }
    QCoro::Task<ApiResult<Item>> envelopeUnguarded()
    {
        attachBearerToken();
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::envelope<Item>(reply, readItem);
    }
    // An error here comes out as a failure with status 500, whereas a reply that can be read keeps
    // the code written in its body.
    QCoro::Task<ApiResult<Item>> copy()
    {
        return guard::asStatus500(copyUnguarded());
    }
    QCoro::Task<ApiResult<Item>> copyUnguarded()
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::envelopeCopy<Item>(reply, readItem);
    }
    // No guard surrounds this form, so an error raised while reading reaches whoever awaits the
    // task.
    QCoro::Task<ApiResult<Item>> marked()
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::envelopeMarked<Item>(reply, readItem);
    }
    // The failure argument chooses what a reply with a status other than 200 leaves in the result:
    // nothing, or its message and data.
    QCoro::Task<ApiResult<Item>> byStatus(replies::StatusFailure failure)
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::byStatus<Item>(reply, readItem, failure);
    }
    // The task yields a bare Item with no room for a refusal, so a refusal has to be raised.
    // Callers who want a result wrap the task in guard::wrapValue.
    QCoro::Task<Item> raising(replies::RaiseJoin join)
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::raising<Item>(reply, readItem, join);
    }
    QCoro::Task<ApiResult<Item>> dataOnly()
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::dataOnly<Item>(reply, readItem);
    }
    // An error becomes a failed page without items and with its counts at 0, so callers receive a
    // page in both cases.
    QCoro::Task<PagedApiResult<Item>> page()
    {
        return guard::asEmptyPage(pageUnguarded());
    }
    QCoro::Task<PagedApiResult<Item>> pageUnguarded()
    {
        const ApiReply reply = co_await client().get(formsReply);
        co_return replies::paged<Item>(reply, readItem);
    }
};

// Builds the two usual bodies. For true: code 200, no messages and the item with id 7. For false:
// code 409, two messages and null data. The code is part of the body and does not set the HTTP
// status, which reply() takes separately.
OrderedJson envelopeBody(bool succeeded)
{
    OrderedJson body;
    body["succeeded"] = succeeded;
    body["code"] = succeeded ? 200 : 409;
    body["messages"] = succeeded ? OrderedJson::array() : OrderedJson{"Patient déjà existant", "Vérifiez le CIN"};
    body["data"] = succeeded ? OrderedJson{{"id", 7}, {"label", "Consultation"}} : OrderedJson(nullptr);
    return body;
}

} // namespace

class TestResultForms : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<FormsSource> source;
    // The route reads this body and the status below when a request arrives, so a test can change
    // them between two requests without registering the route again.
    OrderedJson nextBody;
    int nextStatus = 200;

    // Call it before the request. The body stays in place afterwards, so several requests in a row
    // get the same answer.
    void reply(OrderedJson body, int status = 200)
    {
        nextBody = std::move(body);
        nextStatus = status;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The lambda captures this and copies the two members into a new Response per request, so
        // serving a reply does not use it up.
        fixture->server().route("GET", QStringLiteral("/api/v1/forms/reply"), Access::Public, [this](Request &) {
            return Response{nextStatus, nextBody};
        });
        source = std::make_unique<FormsSource>();
        source->initApiClient();
    }

    void cleanup()
    {
        // The data source goes before the server it talks to, the reverse of the order in init().
        source.reset();
        fixture.reset();
    }

    void constructorsFillTheirFields()
    {
        const auto success = ApiResult<int>::success();
        QVERIFY(success.succeeded);
        QVERIFY(success.messages.isEmpty());
        QVERIFY(!success.data);
        // A status of 0 means that none was set; success() does not put 200 there.
        QCOMPARE(success.statusCode, 0);

        // An empty list of messages is still a failure: the flag does not depend on there being a
        // text.
        const auto none = ApiResult<int>::failureWithMessages({});
        QVERIFY(!none.succeeded);
        QVERIFY(none.messages.isEmpty());

        const auto withData = ApiResult<int>::failureWithData(QStringLiteral("non"), 3);
        QCOMPARE(withData.messages, QStringList{QStringLiteral("non")});
        QCOMPARE(withData.data.value(), 3);
        QVERIFY(!withData.succeeded);

        const auto withMessage = ApiResult<int>::successWithMessage(QStringLiteral("ok"), 1);
        QVERIFY(withMessage.succeeded);
        QCOMPARE(withMessage.messages, QStringList{QStringLiteral("ok")});

        const auto empty = ApiResult<int>::emptyFailure();
        QVERIFY(!empty.succeeded && empty.messages.isEmpty() && !empty.data);

        // This constructor returns a task, so its result must be awaited before the fields can be
        // read.
        const auto later = await(ApiResult<int>::failureAsync(QStringLiteral("plus tard")));
        QCOMPARE(later.messages, QStringList{QStringLiteral("plus tard")});
        QCOMPARE(later.statusCode, 0);
    }

    void envelopeSuccessAndRefusal()
    {
        reply(envelopeBody(true));
        auto result = await(source->envelope());
        QVERIFY(result.succeeded);
        QCOMPARE(result.data->id, 7);
        QCOMPARE(result.data->label, QStringLiteral("Consultation"));

        reply(envelopeBody(false));
        result = await(source->envelope());
        QVERIFY(!result.succeeded);
        // The outer parentheses keep the comma between the two texts from splitting the macro's
        // arguments.
        QCOMPARE(result.messages, (QStringList{QStringLiteral("Patient déjà existant"), QStringLiteral("Vérifiez le CIN")}));
        QVERIFY(!result.data);
    }

    void envelopeCountsOnlyTheBooleanTrue_data()
    {
        QTest::addColumn<QString>("mutation");
        QTest::newRow("succeeded missing") << QStringLiteral("remove");
        QTest::newRow("succeeded as text") << QStringLiteral("text");
        QTest::newRow("succeeded as number") << QStringLiteral("number");
    }

    void envelopeCountsOnlyTheBooleanTrue()
    {
        // The body is a full success apart from one key, with code 200 and valid data, so the
        // refusal can come from nothing but succeeded. The text "true" and the number 1 must not
        // be converted to a boolean.
        QFETCH(QString, mutation);
        OrderedJson body = envelopeBody(true);
        if (mutation == QLatin1String("remove"))
            body.erase("succeeded");
        else if (mutation == QLatin1String("text"))
            body["succeeded"] = "true";
        else
            body["succeeded"] = 1;
        reply(body);
        const auto result = await(source->envelope());
        QVERIFY(!result.succeeded);
        QVERIFY(!result.data);
    }

    void missingOrMistypedKeysTakeTheErrorPath_data()
    {
        QTest::addColumn<QString>("removeKey");
        QTest::addColumn<QString>("mistypeKey");
        QTest::addColumn<QString>("expected");
        // The expected text is the key as the error message quotes it, no-break spaces included.
        // For a nested path such as data.id the message names the last key, id.
        QTest::newRow("data missing") << QStringLiteral("data") << QString() << QStringLiteral("«\u00a0data\u00a0»");
        QTest::newRow("id missing") << QStringLiteral("data.id") << QString() << QStringLiteral("«\u00a0id\u00a0»");
        QTest::newRow("id as text") << QString() << QStringLiteral("data.id") << QStringLiteral("«\u00a0id\u00a0»");
        QTest::newRow("label as number") << QString() << QStringLiteral("data.label") << QStringLiteral("«\u00a0label\u00a0»");
    }

    void missingOrMistypedKeysTakeTheErrorPath()
    {
        QFETCH(QString, removeKey);
        QFETCH(QString, mistypeKey);
        QFETCH(QString, expected);
        reply(envelopeBody(true));
        // The server spoils the body given to reply() just before. Each row fills one of the two
        // keys and leaves the other empty, so a single change is made per run.
        fixture->server().fail("GET", QStringLiteral("/api/v1/forms/reply"),
                               Failure{.removeKey = removeKey, .mistypeKey = mistypeKey});
        const auto result = await(source->envelope());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY2(result.messages.first().contains(expected), qPrintable(result.messages.first()));
    }

    void wholeNumberWrittenAsDecimalIsAnInteger()
    {
        OrderedJson body = envelopeBody(true);
        // 7.0 has no fraction and reads as 7, while 7.5 below is refused rather than cut down to
        // 7.
        body["data"]["id"] = 7.0;
        reply(body);
        QCOMPARE(await(source->envelope()).data->id, 7);
        body["data"]["id"] = 7.5;
        reply(body);
        QVERIFY(!await(source->envelope()).succeeded);
    }

    void malformedBodyIsAFailureWithItsText()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/forms/reply"), Failure{.malformedBody = true});
        const auto result = await(source->envelope());
        QVERIFY(!result.succeeded);
        // The parser's complaint must reach the messages instead of being replaced by a general
        // text.
        QVERIFY(result.messages.first().contains(QStringLiteral("JSON")));
    }

    void copyFormKeepsCodeAndMessages()
    {
        reply(envelopeBody(false));
        auto result = await(source->copy());
        QVERIFY(!result.succeeded);
        // The HTTP status of this reply is 200, so 409 can have come from nowhere but the code in
        // the body.
        QCOMPARE(result.statusCode, 409);
        QCOMPARE(result.messages.size(), 2);

        reply(envelopeBody(true));
        result = await(source->copy());
        QVERIFY(result.succeeded);
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(result.data->id, 7);
    }

    void copyFormWithoutIntegerCodeTakesTheErrorPath_data()
    {
        QTest::addColumn<QString>("mutation");
        QTest::newRow("code missing") << QStringLiteral("remove");
        QTest::newRow("code as text") << QStringLiteral("text");
        QTest::newRow("code as decimal") << QStringLiteral("decimal");
    }

    void copyFormWithoutIntegerCodeTakesTheErrorPath()
    {
        QFETCH(QString, mutation);
        OrderedJson body = envelopeBody(true);
        if (mutation == QLatin1String("remove"))
            body.erase("code");
        else if (mutation == QLatin1String("text"))
            body["code"] = "200";
        else
            body["code"] = 200.5;
        reply(body);
        const auto result = await(source->copy());
        QVERIFY(!result.succeeded);
        // None of the bodies holds 500, so this value shows that the guard produced the result and
        // not the copying of the code.
        QCOMPARE(result.statusCode, 500);
        QVERIFY(!result.data);
        QVERIFY(result.messages.first().contains(QStringLiteral("code")));
    }

    void markedFormSetsStatus200OnSuccess()
    {
        reply(envelopeBody(true));
        QCOMPARE(await(source->marked()).statusCode, 200);
        reply(envelopeBody(false));
        // The body says 409, yet the status stays 0: this form does not copy the code, it sets 200
        // itself on success.
        QCOMPARE(await(source->marked()).statusCode, 0);
    }

    void statusFormReadsOnlyStatus200()
    {
        reply(envelopeBody(true));
        QVERIFY(await(source->byStatus(replies::StatusFailure::Empty)).succeeded);

        // There is no succeeded key here, since this form judges by the HTTP status and takes the
        // refusal from message.
        OrderedJson refusedBody{{"message", "Traitement déjà arrêté"}, {"data", {{"id", 1}, {"label", "x"}}}};
        // 202 belongs to the successful statuses of HTTP, but this form accepts 200 alone.
        reply(refusedBody, 202);
        auto result = await(source->byStatus(replies::StatusFailure::WithMessageAndData));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Traitement déjà arrêté")});
        QCOMPARE(result.data->id, 1);

        // The same body and status 202 are still being served; just the wanted kind of failure
        // differs, and the message is now left out.
        result = await(source->byStatus(replies::StatusFailure::Empty));
        QVERIFY(!result.succeeded && result.messages.isEmpty());
    }

    void raisingFormTexts_data()
    {
        QTest::addColumn<int>("join");
        QTest::addColumn<QString>("expected");
        // Comma joins the texts without a space after the comma; AsList puts brackets around them
        // and a space after the comma.
        QTest::newRow("joined") << int(replies::RaiseJoin::Comma)
                                << QStringLiteral("Exception\u00a0: Patient déjà existant,Vérifiez le CIN");
        QTest::newRow("as list") << int(replies::RaiseJoin::AsList)
                                 << QStringLiteral("Exception\u00a0: [Patient déjà existant, Vérifiez le CIN]");
    }

    void raisingFormTexts()
    {
        QFETCH(int, join);
        QFETCH(QString, expected);
        reply(envelopeBody(false));
        // The table carries the enum as an int, so it is cast back here. wrapValue catches the
        // raised error and keeps its text as the single message.
        const auto result = await(guard::wrapValue(source->raising(replies::RaiseJoin(join))));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{expected});
    }

    void dataOnlyFormIgnoresSucceeded()
    {
        OrderedJson body = envelopeBody(true);
        // The data is left intact, so a form that looked at succeeded would fail here.
        body["succeeded"] = false;
        reply(body);
        QVERIFY(await(source->dataOnly()).succeeded);
    }

    void pagedReplyWithSuccess()
    {
        // Page 2 with 2 items per page out of 5 gives 3 pages, the last one holding a single item,
        // hence a page on either side.
        OrderedJson body = paged(OrderedJson{{{"id", 1}, {"label", "a"}}, {{"id", 2}, {"label", "b"}}}, 2, 2, 5).body;
        reply(body);
        const auto page = await(source->page());
        QVERIFY(page.succeeded);
        QCOMPARE(page.data.size(), 2);
        QCOMPARE(page.currentPage, 2);
        QCOMPARE(page.totalPages, 3);
        QCOMPARE(page.totalCount, 5);
        QCOMPARE(page.pageSize, 2);
        QVERIFY(page.hasPreviousPage && page.hasNextPage);
        // The list holds one blank entry; it is not an empty list.
        QCOMPARE(page.messages, QStringList{QString()});
    }

    void pagedReplyWithoutSuccessKeepsTheCounts()
    {
        OrderedJson body = paged(OrderedJson{{{"id", 1}, {"label", "a"}}}, 1, 10, 1).body;
        body["succeeded"] = false;
        reply(body);
        const auto page = await(source->page());
        QVERIFY(!page.succeeded);
        QVERIFY(page.data.isEmpty());
        // The items are dropped, but the count from the body survives. An error, by contrast,
        // resets the counts to 0.
        QCOMPARE(page.totalCount, 1);
        QCOMPARE(page.messages, QStringList{QString()});
    }

    void pagedRequestThatFailsGivesAnEmptyPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("removeKey");
        QTest::newRow("server error") << 500 << QString();
        // Status 0 forces no error status, so the reply arrives as usual and fails on the missing
        // key when it is read.
        QTest::newRow("paging key missing") << 0 << QStringLiteral("hasNextPage");
    }

    void pagedRequestThatFailsGivesAnEmptyPage()
    {
        QFETCH(int, status);
        QFETCH(QString, removeKey);
        // Page 3, size 10 and total 30 are all different from 0, so a value leaking from the body
        // into the empty page would show below.
        reply(paged(OrderedJson{{{"id", 1}, {"label", "a"}}}, 3, 10, 30).body);
        fixture->server().fail("GET", QStringLiteral("/api/v1/forms/reply"),
                               Failure{.status = status, .removeKey = removeKey});
        const auto page = await(source->page());
        QVERIFY(!page.succeeded);
        QVERIFY(page.data.isEmpty());
        QCOMPARE(page.currentPage, 0);
        QCOMPARE(page.totalPages, 0);
        QCOMPARE(page.totalCount, 0);
        QCOMPARE(page.pageSize, 0);
        QVERIFY(!page.hasPreviousPage && !page.hasNextPage);
        QCOMPARE(page.messages.size(), 1);
        QVERIFY(!page.messages.first().isEmpty());
    }

    void useCaseCatchingGivesStatus500WithTheErrorText()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/forms/reply"), Failure{.status = 503});
        // The guard must wrap the unguarded task: envelope() would already have turned the error
        // into a result, leaving nothing to catch. The status becomes 500 while the text still
        // tells of the 503 the server sent.
        const auto result = await(guard::asStatus500(source->envelopeUnguarded()));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.statusCode, 500);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY(result.messages.first().contains(QStringLiteral("503")));
    }
};

// No widget is needed here, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestResultForms)
#include "tst_result_forms.moc"

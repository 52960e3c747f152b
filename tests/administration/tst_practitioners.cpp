#include "administration/office/MedicalOfficeRepository.h"
#include "administration/users/GetPractitionersUseCase.h"
#include "frame/net/ApiClient.h"
#include "frame/services/ServiceLocator.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using standin::Failure;

class TestPractitioners : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;

    // Awaiting here turns the asynchronous call into a plain one, so a failure leaves load() as an
    // exception that the tests can catch.
    QList<UserSummary> load() { return await(serviceLocator().get<GetPractitionersUseCase>().call()); }

    QString errorOfLoad()
    {
        // Success gives a fixed text instead of an empty one, so a caller can tell "nothing was
        // raised" from an exception without a message.
        try {
            load();
        } catch (const std::exception &error) {
            return errorText(error);
        }
        return QStringLiteral("(no error)");
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("secretariat"));
    }
    // Without this, the assignment in init() would build the next fixture while the previous one
    // was still alive.
    void cleanup() { m_fixture.reset(); }

    void listsThePractitionersInTheServersOrder()
    {
        const QList<UserSummary> practitioners = load();
        // The size comes first because a failed QCOMPARE leaves the test, which keeps the indexes
        // below within the list.
        QCOMPARE(practitioners.size(), 6);
        QCOMPARE(practitioners[0], (UserSummary{1, "admin", "k.benjelloun@cabinet-atlas.ma", "Administrateur", "Karim", "Benjelloun"}));
        QCOMPARE(practitioners[1], (UserSummary{2, "dr.elamrani", "s.elamrani@cabinet-atlas.ma", "Docteur", "Salma", "El Amrani"}));
        QCOMPARE(practitioners[2].userName, QStringLiteral("dr.moreau"));
        QCOMPARE(practitioners[2].role, QStringLiteral("Remplaçant"));
        QCOMPARE(practitioners[5].userName, QStringLiteral("dr.lahlou"));

        const auto requests = m_fixture->server().requestsTo(QStringLiteral("/api/v1/users/practitioners"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].rawPath, QByteArray("/api/v1/users/practitioners"));
        // The expected header is built from the token that the fixture's storage holds, so no
        // token is written into the test.
        QCOMPARE(requests[0].header("authorization"),
                 std::optional<QByteArray>("Bearer " + m_fixture->storage().getString("token").toUtf8()));
    }

    void oneRepositoryAndClientServeTheWholeRun()
    {
        load();
        load();
        QVERIFY(serviceLocator().isBuilt<MedicalOfficeRepository>());
        // Two loads must make two requests: the list is asked for again each time, even though the
        // repository stays built.
        QCOMPARE(m_fixture->server().requestsTo(QStringLiteral("/api/v1/users/practitioners")).size(), 2);
    }

    void anEmptyAnswerIsAnEmptyList()
    {
        OrderedJson body;
        body["succeeded"] = true;
        body["messages"] = OrderedJson::array();
        body["data"] = OrderedJson::array();
        m_fixture->server().fail("GET", "/api/v1/users/practitioners", Failure{.body = body});
        QVERIFY(load().isEmpty());
    }

    void failuresReachTheCaller_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // An empty text means that the load must raise, but that its message is not compared.
        QTest::addColumn<QString>("error");
        QTest::newRow("refusal joins the messages with a comma")
            << QByteArray(R"({"succeeded":false,"messages":["Accès refusé","Réessayez"],"data":null})")
            << QStringLiteral("Exception\u00a0: Accès refusé,Réessayez");
        QTest::newRow("a row without id fails the whole list")
            << QByteArray(R"({"succeeded":true,"messages":[],"data":[{"id":1,"userName":"a","email":"a@b","role":"Docteur"},{"userName":"b","email":"b@c","role":"Docteur"}]})")
            << QString();
        QTest::newRow("a null email fails the whole list")
            << QByteArray(R"({"succeeded":true,"messages":[],"data":[{"id":1,"userName":"a","email":null,"role":"Docteur"}]})")
            << QString();
        QTest::newRow("data that is not a list")
            << QByteArray(R"({"succeeded":true,"messages":[],"data":{"id":1}})") << QString();
    }

    void failuresReachTheCaller()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        m_fixture->server().fail("GET", "/api/v1/users/practitioners",
                                 Failure{.body = OrderedJson::parse(reply.toStdString())});
        const QString text = errorOfLoad();
        QVERIFY2(text != QStringLiteral("(no error)"), "the load should raise");
        if (!error.isEmpty())
            QCOMPARE(text, error);
    }

    void aServerErrorRaises()
    {
        m_fixture->server().fail("GET", "/api/v1/users/practitioners", Failure{.status = 500});
        // Here the type counts: an HTTP failure has to arrive as an ApiError.
        QVERIFY_THROWS_EXCEPTION(ApiError, load());
    }

    void wholeNumbersWrittenAsDecimalsAreIds()
    {
        m_fixture->server().fail(
            "GET", "/api/v1/users/practitioners",
            Failure{.body = OrderedJson::parse(
                        R"({"succeeded":true,"messages":[],"data":[{"id":7.0,"userName":"x","email":"x@y","role":"Docteur"}]})")});
        // The JSON holds 7.0, a floating-point number, and must be read as 7. value(0) gives a
        // default row if the list is empty, so the test then fails instead of reading past the
        // end.
        QCOMPARE(load().value(0).userId, 7);
    }
};

QTEST_GUILESS_MAIN(TestPractitioners)
#include "tst_practitioners.moc"

#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "patients/PatientUseCases.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

OrderedJson body(const char *text)
{
    return OrderedJson::parse(text);
}

// Returns a reference to the instance the locator holds, so nothing here owns the use case. T must
// be named by the caller, as it cannot be deduced.
template<typename T>
T &use()
{
    return serviceLocator().get<T>();
}

// Builds a request in the form a user might type it: names in lower case and a date without
// leading zeros. The creation test relies on both to see what is normalised on the way to the
// store.
CreatePatientRequest jeanDupont()
{
    Patient patient;
    patient.firstName = QStringLiteral("jean");
    patient.lastName = QStringLiteral("dupont");
    patient.birthday = QStringLiteral("5/3/1990");
    patient.bornCountryId = 24;
    patient.createdBy = 2;
    return CreatePatientRequest::fromPatient(patient);
}

} // namespace

class TestPatientServices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;

    StandinServer &server() { return fixture->server(); }
    PatientStore &store() { return server().practice().part<PatientStore>(); }
    // Returns a copy, so the record stays valid when more requests arrive. At least one request
    // must have been recorded, as last() needs a list that is not empty.
    RecordedRequest lastRequest() { return server().requests().last(); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("secretariat"));
    }
    void cleanup() { fixture.reset(); }

    // Looking up each use case is the check itself; the calls have no result to compare. The
    // repository is fetched twice and compared by address, which proves that the locator shares
    // one instance instead of building a new one per lookup.
    void everyUseCaseIsRegistered()
    {
        use<SearchPatients>();
        use<CreatePatientUseCase>();
        use<GetPatientsPageUseCase>();
        use<ArchivePatientUseCase>();
        use<SavePatientUseCase>();
        use<SearchCountriesUseCase>();
        QCOMPARE(&use<PatientRepository>(), &use<PatientRepository>());
    }

    // The search text is a single path segment, so characters with a meaning in a URL must be
    // percent-encoded: "a/b" becomes a%2Fb, or the slash would start another segment. A percent
    // sign becomes %25, and a blank %20 rather than a plus. Empty text still sends a request, with
    // nothing after the last slash.
    void searchSendsTheTextAsOneSegment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << "dupont" << QByteArray("/api/v1/patients/search/dupont");
        QTest::newRow("slash") << "a/b" << QByteArray("/api/v1/patients/search/a%2Fb");
        QTest::newRow("question and hash") << "a?b#c" << QByteArray("/api/v1/patients/search/a%3Fb%23c");
        QTest::newRow("blank and percent") << "el 100%" << QByteArray("/api/v1/patients/search/el%20100%25");
        QTest::newRow("empty") << "" << QByteArray("/api/v1/patients/search/");
    }
    void searchSendsTheTextAsOneSegment()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, path);
        const auto result = await(use<SearchPatients>().call({text}));
        QVERIFY(result.succeeded);
        const RecordedRequest request = lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawPath, path);
        // The expected header is built from the token in the fixture's storage, so the test does
        // not depend on its value. A missing header turns into an empty array and fails the
        // comparison instead of reading an empty optional.
        QCOMPARE(request.header("authorization").value_or(QByteArray()),
                 "Bearer " + fixture->storage().getString(QStringLiteral("token")).toUtf8());
    }

    void searchFindsSeededPatients()
    {
        StoredPatient &first = store().patients.first();
        // Searches in lower case for a name taken from the store, so the match must ignore case.
        // Other patients may share the name; the loop therefore looks for the id anywhere in the
        // answer.
        const auto result = await(use<SearchPatients>().call({first.lastName.toLower()}));
        QVERIFY(result.succeeded);
        QVERIFY(!result.data->isEmpty());
        bool found = false;
        for (const PatientLite &p : *result.data)
            found = found || p.id == first.id;
        QVERIFY(found);
    }

    // A segment of ".." means the parent folder in a URL and would change the path instead of
    // being searched for. The use case answers with a successful empty list and sends no request.
    void searchOfDotsSendsNothing()
    {
        server().clearRequests();
        const auto result = await(use<SearchPatients>().call({QStringLiteral("..")}));
        QVERIFY(result.succeeded);
        QVERIFY(result.data->isEmpty());
        QVERIFY(server().requests().isEmpty());
    }

    // A refusal keeps the code from the reply body, 404 here, and still gives an empty list, so
    // data can be read without a check after a refusal.
    void searchRefusedGivesAnEmptyList()
    {
        server().fail("GET", QStringLiteral("/api/v1/patients/search/:text"),
                      Failure{.body = body(R"({"succeeded": false, "messages": [], "code": 404})")});
        const auto result = await(use<SearchPatients>().call({QStringLiteral("x")}));
        QVERIFY(!result.succeeded);
        QVERIFY(result.data && result.data->isEmpty());
        QCOMPARE(result.statusCode, 404);
    }

    // The item has no birthday. One incomplete item fails the whole search, and the message names
    // the key at fault. The status is 0 although the reply said 200, because the answer could not
    // be read.
    void searchWithABadItemFails()
    {
        server().fail("GET", QStringLiteral("/api/v1/patients/search/:text"),
                      Failure{.body = body(R"({"succeeded": true, "messages": [], "code": 200,
                              "data": [{"id": 1, "firstName": "A", "lastName": "B"}]})")});
        const auto result = await(use<SearchPatients>().call({QStringLiteral("x")}));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY(result.messages.first().contains(QStringLiteral("birthday")));
        QCOMPARE(result.statusCode, 0);
    }

    void searchTransportFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("500") << 500 << false;
        QTest::newRow("malformed") << 0 << true;
    }
    // An HTTP error and a body that cannot be parsed end the same way for the caller: status 0 and
    // exactly one message with text. The HTTP status 500 is not passed on.
    void searchTransportFailure()
    {
        QFETCH(int, status);
        QFETCH(bool, malformed);
        server().fail("GET", QStringLiteral("/api/v1/patients/search/:text"),
                      Failure{.status = status, .malformedBody = malformed});
        const auto result = await(use<SearchPatients>().call({QStringLiteral("x")}));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.statusCode, 0);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY(!result.messages.first().isEmpty());
    }

    void createSendsTheBodyAndGivesTheId()
    {
        const int before = int(store().patients.size());
        const auto result = await(use<CreatePatientUseCase>().call(jeanDupont()));
        QVERIFY(result.succeeded);
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(int(store().patients.size()), before + 1);
        // The id in the answer must be that of the patient just appended, which is why the store's
        // last entry is compared.
        QCOMPARE(*result.data, store().patients.last().id);
        QCOMPARE(store().patients.last().lastName, QStringLiteral("DUPONT"));
        // "5/3/1990" is read day first, so it is stored as 5 March and not 3 May.
        QCOMPARE(store().patients.last().birthday, std::optional<QDate>(QDate(1990, 3, 5)));
        const RecordedRequest request = lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.rawPath, QByteArray("/api/v1/patients/create"));
        QVERIFY(request.header("authorization"));
        // The keys arrive in the documented order.
        const QByteArray raw = request.body;
        // Starts at -1 so that a key at position 0 would count, while a missing key fails: indexOf
        // gives -1, which is not greater than any earlier position.
        int at = -1;
        for (const char *key : {"createdBy", "createdDate", "firstName", "lastName", "maidenName", "gender",
                                "bornCountryId", "address", "birthday", "phone", "email", "occupation",
                                "identityNumber", "bloodType"}) {
            // The quotes are part of the text searched for, so a key cannot match inside a longer
            // word. Each position must lie beyond the previous one, which checks presence and
            // order together.
            const int next = int(raw.indexOf(QByteArray("\"") + key + "\""));
            QVERIFY2(next > at, key);
            at = next;
        }
    }

    // Separates two kinds of failure. A readable reply keeps its own code and leaves data absent,
    // as with "no data" and "refused". A reply that cannot be read, because code is missing or the
    // id is text, gives -1 and status 500, even where the body says 200.
    void createReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("data"); // -2 for absent
        QTest::addColumn<int>("status");
        QTest::newRow("id") << R"({"succeeded": true, "code": 200, "messages": [], "data": 57})" << true << 57 << 200;
        // A creation that names no patient made none.
        QTest::newRow("no data") << R"({"succeeded": true, "code": 200, "messages": []})" << false << -2 << 200;
        QTest::newRow("refused") << R"({"succeeded": false, "code": 400, "messages": ["Nom obligatoire"], "data": null})"
                                 << false << -2 << 400;
        QTest::newRow("no code") << R"({"succeeded": true, "messages": [], "data": 57})" << false << -1 << 500;
        QTest::newRow("id as text") << R"({"succeeded": true, "code": 200, "messages": [], "data": "57"})" << false
                                    << -1 << 500;
    }
    void createReplies()
    {
        QFETCH(QString, reply);
        QFETCH(bool, succeeded);
        QFETCH(int, data);
        QFETCH(int, status);
        server().fail("POST", QStringLiteral("/api/v1/patients/create"),
                      Failure{.body = OrderedJson::parse(reply.toStdString())});
        const auto result = await(use<CreatePatientUseCase>().call(jeanDupont()));
        QCOMPARE(result.succeeded, succeeded);
        // -2 stands for an absent value, since -1 is a value the use case really returns.
        QCOMPARE(result.data.value_or(-2), data);
        QCOMPARE(result.statusCode, status);
    }

    void createRefusedCarriesTheServerMessages()
    {
        CreatePatientRequest request = jeanDupont();
        request.firstName.clear();
        const auto result = await(use<CreatePatientUseCase>().call(request));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le prénom du patient est obligatoire.")});
    }

    // Creation reports a transport error as status 500 with -1 as data, unlike the searches, which
    // give status 0. Callers that test data for presence alone would take -1 for an id.
    void createTransportFailureIsStatus500()
    {
        server().fail("POST", QStringLiteral("/api/v1/patients/create"), Failure{.status = 500});
        const auto result = await(use<CreatePatientUseCase>().call(jeanDupont()));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.statusCode, 500);
        QCOMPARE(result.data, std::optional<int>(-1));
    }

    void pageReadsTheSeededPractice()
    {
        const auto page = await(use<GetPatientsPageUseCase>().call({1, 10}));
        QVERIFY(page.succeeded);
        QCOMPARE(page.data.size(), 10);
        QCOMPARE(page.currentPage, 1);
        QCOMPARE(page.pageSize, 10);
        QCOMPARE(page.totalCount, int(store().patients.size()));
        QVERIFY(page.hasNextPage && !page.hasPreviousPage);
        // A successful page carries one empty message, not an empty list, so the number of
        // messages says nothing about success.
        QCOMPARE(page.messages, QStringList{QString()});
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/patients/1/10"));
    }

    void everySeededPageReads()
    {
        // The reader is strict: one malformed seeded patient would fail its page.
        int read = 0;
        // Three pages of 100 cover up to 300 patients. The sum is compared with the store's size,
        // so the test fails if the seeded practice ever outgrows these pages.
        for (int page = 1; page <= 3; ++page) {
            const auto result = await(use<GetPatientsPageUseCase>().call({page, 100}));
            QVERIFY2(result.succeeded, qPrintable(result.messages.join(QLatin1Char(' '))));
            read += int(result.data.size());
        }
        QCOMPARE(read, int(store().patients.size()));
    }

    // Covers an HTTP error, a refusal and a reply without totalCount. In the refused row the
    // server's own message "non" is not passed on: the page has a single message and it is empty.
    void pageFailures_data()
    {
        QTest::addColumn<QString>("reply"); // empty: an HTTP 500
        QTest::addColumn<bool>("emptyMessage");
        QTest::newRow("500") << QString() << false;
        QTest::newRow("refused") << R"({"succeeded": false, "messages": ["non"], "code": 400, "currentPage": 1,
            "totalPages": 0, "totalCount": 0, "pageSize": 10, "hasPreviousPage": false, "hasNextPage": false})"
                                 << true;
        QTest::newRow("no totalCount") << R"({"succeeded": true, "data": [], "currentPage": 1, "totalPages": 0,
            "pageSize": 10, "hasPreviousPage": false, "hasNextPage": false})" << false;
    }
    void pageFailures()
    {
        QFETCH(QString, reply);
        QFETCH(bool, emptyMessage);
        // An empty reply selects the HTTP 500, because a readable body is needed for the other
        // rows.
        if (reply.isEmpty())
            server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"), Failure{.status = 500});
        else
            server().fail("GET", QStringLiteral("/api/v1/patients/:page/:size"),
                          Failure{.body = OrderedJson::parse(reply.toStdString())});
        const auto page = await(use<GetPatientsPageUseCase>().call({1, 10}));
        QVERIFY(!page.succeeded);
        // Whatever the cause, a failed page is blank: no rows, a total of 0 and no neighbouring
        // pages, so a pager built from it has nowhere to go.
        QVERIFY(page.data.isEmpty());
        QCOMPARE(page.totalCount, 0);
        QVERIFY(!page.hasNextPage && !page.hasPreviousPage);
        QCOMPARE(page.messages.size(), 1);
        QCOMPARE(page.messages.first().isEmpty(), emptyMessage);
    }

    void archiveSendsPutWithAnEmptyObject()
    {
        const int id = store().patients.at(11).id;
        const auto result = await(use<ArchivePatientUseCase>().call({id}));
        QVERIFY(result.succeeded);
        QCOMPARE(result.data, std::optional<bool>(true));
        const RecordedRequest request = lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.rawPath, QByteArray("/api/v1/patients/") + QByteArray::number(id) + "/archive");
        // The PUT has nothing to say beyond its path, but its body must still be a JSON object and
        // not empty.
        QCOMPARE(request.body, QByteArray("{}"));
        QVERIFY(store().find(id)->isArchived);

        // Archiving the same patient again is refused with 404 and data false. The transport error
        // further down leaves data absent with status 0, so false and absent tell a refusal from a
        // call that got no usable answer.
        const auto again = await(use<ArchivePatientUseCase>().call({id}));
        QVERIFY(!again.succeeded);
        QCOMPARE(again.data, std::optional<bool>(false));
        QCOMPARE(again.statusCode, 404);

        server().fail("PUT", QStringLiteral("/api/v1/patients/:id/archive"), Failure{.status = 500});
        const auto failed = await(use<ArchivePatientUseCase>().call({store().patients.at(3).id}));
        QVERIFY(!failed.succeeded);
        QCOMPARE(failed.statusCode, 0);
        QVERIFY(!failed.data);
    }

    void saveWritesThePatient()
    {
        Patient patient;
        // The name and country are written over an existing patient, so the id must come from the
        // store; the checks then look that id up again.
        const StoredPatient &stored = store().patients.at(5);
        patient.id = stored.id;
        patient.firstName = QStringLiteral("kenza");
        patient.lastName = QStringLiteral("alaoui");
        patient.gender = Gender::female;
        patient.bornCountry = Country::make(16, QStringLiteral("France"), QStringLiteral("FR"));
        patient.birthday = QStringLiteral("01/02/1980");
        const auto result =
            await(use<SavePatientUseCase>().call(SavePatientRequest::fromPatient(patient, 2, QDateTime::currentDateTime())));
        QVERIFY(result.succeeded);
        QCOMPARE(result.data, std::optional<bool>(true));
        // The first name is sent as "kenza" and stored with a capital, so saving normalises names
        // as creation does.
        QCOMPARE(store().find(patient.id)->firstName, QStringLiteral("Kenza"));
        QCOMPARE(store().find(patient.id)->bornCountry.id, 16);
    }

    void saveWithoutAnswerIsAFailure()
    {
        // The server will not answer at all, so the call ends by time-out. The limits are
        // shortened before the call to keep the test from waiting for the usual ones.
        ApiSettings::overrideTimeouts(2000, 2000, 300);
        server().fail("POST", QStringLiteral("/api/v1/patients/save"), Failure{.silent = true});
        Patient patient;
        patient.id = store().patients.first().id;
        const auto result =
            await(use<SavePatientUseCase>().call(SavePatientRequest::fromPatient(patient, 2, QDateTime::currentDateTime())));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.statusCode, 0);
        QCOMPARE(result.messages.size(), 1);
    }

    void countrySearch()
    {
        const auto result = await(use<SearchCountriesUseCase>().call({QStringLiteral("mar")}));
        QVERIFY(result.succeeded);
        QVERIFY(!result.data->isEmpty());
        QCOMPARE(result.data->first(), Country::make(24, QStringLiteral("Maroc"), QStringLiteral("MA")));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/countries/search/mar"));

        // "egy" finds "Égypte", so the country search ignores accents as well as case.
        const auto accents = await(use<SearchCountriesUseCase>().call({QStringLiteral("egy")}));
        QCOMPARE(accents.data->first().name, QStringLiteral("Égypte"));
    }

    // Each failure is used once, so the next one set up on the same route is the one that answers.
    // A reply with data but no succeeded flag counts as a success, while one that lacks data
    // throws AppError, as does an HTTP 500. Callers of this use case must catch, not just test
    // succeeded.
    void countrySearchReplies()
    {
        server().fail("GET", QStringLiteral("/api/v1/countries/search/:text"),
                      Failure{.body = body(R"({"data": []})"), .times = 1});
        const auto empty = await(use<SearchCountriesUseCase>().call({QStringLiteral("zz")}));
        QVERIFY(empty.succeeded && empty.data->isEmpty());

        server().fail("GET", QStringLiteral("/api/v1/countries/search/:text"),
                      Failure{.body = body(R"({"succeeded": true, "messages": []})"), .times = 1});
        QVERIFY_THROWS_EXCEPTION(AppError, await(use<SearchCountriesUseCase>().call({QStringLiteral("ma")})));

        server().fail("GET", QStringLiteral("/api/v1/countries/search/:text"), Failure{.status = 500, .times = 1});
        QVERIFY_THROWS_EXCEPTION(AppError, await(use<SearchCountriesUseCase>().call({QStringLiteral("ma")})));
    }

    void seededPracticeIsVariedAndDeterministic()
    {
        // Builds a second store from another practice and compares it entry by entry with the
        // first. Other tests pick patients by position, so the seed must give the same people on
        // every run.
        Practice other;
        const PatientStore again(other);
        const QList<StoredPatient> &patients = store().patients;
        QVERIFY(patients.size() >= 250);
        QCOMPARE(again.patients.size(), patients.size());
        int noAddress = 0, noPhone = 0, noBirthday = 0, female = 0, male = 0;
        for (int i = 0; i < patients.size(); ++i) {
            const StoredPatient &p = patients.at(i);
            QCOMPARE(again.patients.at(i).lastName, p.lastName);
            QCOMPARE(again.patients.at(i).birthday, p.birthday);
            // A condition adds 1 when true and 0 when false. The counts make sure that missing
            // addresses, phones and birthdays occur in the seed, so that reading every page also
            // covers absent values.
            noAddress += p.address.isEmpty();
            noPhone += !p.phone;
            noBirthday += !p.birthday;
            female += p.gender == QLatin1String("female");
            male += p.gender == QLatin1String("male");
        }
        QVERIFY(noAddress > 0 && noPhone > 0 && noBirthday > 0);
        QVERIFY(female > 50 && male > 50);
    }
};

QTEST_GUILESS_MAIN(TestPatientServices)
#include "tst_patient_services.moc"

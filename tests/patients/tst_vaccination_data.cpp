// The vaccination book's entities, age helpers and requests.
#include "frame/services/ServiceLocator.h"
#include "patients/Patient.h"
#include "patients/vaccination/VaccinationAge.h"
#include "patients/vaccination/VaccinationUseCases.h"
#include "standin/VaccinationStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace standin;

namespace {

// Only the gender, the id and the birthday are filled in. The birthday is text in day/month/year
// order and may be empty, which is how the tables below describe a patient whose birthday is not
// known.
Patient bornOn(const QString &birthday)
{
    Patient patient{Gender::female};
    patient.id = 7;
    patient.birthday = birthday;
    return patient;
}

// A reply's injection with every required key. The extra text lands just before the closing brace,
// so a caller adding keys must start it with a comma. "vaccine" is null and the keys for the type
// object, the site object and the two later dates are absent, while the ids 2 and 4 are present.
Json injectionJson(const char *extra = "")
{
    return Json::parse(QStringLiteral(R"({"id": 12, "vaccine": null, "vaccineId": 3, "patientId": 9,
        "date": "2024-03-14T23:00:00Z", "lotNumber": "AM1234", "injectionTypeId": 2, "locationId": 4%1})")
                           .arg(QString::fromUtf8(extra))
                           .toStdString());
}

// Returns a reference, so the call that follows runs on the locator's own object and the test owns
// nothing.
template<typename T>
T &use()
{
    return serviceLocator().get<T>();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row, with init() and cleanup() around each
// run.
class TestVaccinationData : public QObject
{
    Q_OBJECT

private:
    // Lives for one run only: init() replaces it and cleanup() drops it, so a pointer or reference
    // taken from it must not be kept between tests.
    std::unique_ptr<StandinFixture> fixture;

private Q_SLOTS:
    // Runs once, before the first init(). The tests that compare local dates with UTC text rest on
    // this zone: 23:00 UTC on 14 March must be midnight on 15 March.
    void initTestCase()
    {
        // A zone one hour ahead of UTC all year round (POSIX writes it "UTC-1").
        qputenv("TZ", "UTC-1");
        // Makes the C library read the changed variable; without it a zone that was already loaded
        // could stay in force.
        tzset();
    }
    // Called again before each data row, so one row does not start with the fixture of the row
    // before.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The request checks below expect a Bearer token, so a user has to be signed in before a
        // use case is called.
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup() { fixture.reset(); }

    // The ids do not choose the objects. The JSON says type 2 and site 4, yet without their
    // objects both fall back to the entry with id 1, while the two id fields keep 2 and 4. A null
    // vaccine likewise reads as one with id 0 although vaccineId is 3.
    void anInjectionWithoutObjectsGetsTheBlankOnes()
    {
        const VaccineInjection injection = VaccineInjection::fromJson(injectionJson());
        QCOMPARE(injection.typeInjection, (InjectionType{1, QStringLiteral("Primo-injection")}));
        QCOMPARE(injection.location, (InjectionSite{1, QStringLiteral("Cuisse gauche")}));
        QCOMPARE(injection.injectionTypeId, std::optional<int>(2));
        QCOMPARE(injection.locationId, std::optional<int>(4));
        QCOMPARE(injection.vaccine.id, 0);
        // An absent key leaves these dates empty; it is no error, unlike a missing "date".
        QVERIFY(!injection.nextInjectionDate);
        QVERIFY(!injection.reminderDate);
        // Shown in local time: 23:00 UTC is already the next day an hour east.
        QCOMPARE(localDateText(injection.date), QStringLiteral("15/03/2024"));
    }

    // The five keys an injection cannot do without. "vaccine" is not among them, since the shared
    // JSON holds null there and still reads.
    void readingRefusesMissingOrMistypedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("id") << "id";
        QTest::newRow("vaccineId") << "vaccineId";
        QTest::newRow("patientId") << "patientId";
        QTest::newRow("date") << "date";
        QTest::newRow("lotNumber") << "lotNumber";
    }
    // Each row is tried twice on a new copy of the JSON, first with the key gone and then with a
    // value of the wrong type. Both must end in a JsonError, not in a default value.
    void readingRefusesMissingOrMistypedKeys()
    {
        QFETCH(QString, key);
        Json missing = injectionJson();
        missing.erase(key.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonError, VaccineInjection::fromJson(missing));
        Json mistyped = injectionJson();
        // An array is neither a number nor a text, so the same wrong value serves for the ids, the
        // date and the lot number.
        mistyped[key.toStdString()] = Json::array();
        QVERIFY_THROWS_EXCEPTION(JsonError, VaccineInjection::fromJson(mistyped));
    }

    // Compares the keys as a list, so a moved, added or dropped key fails the test even when the
    // values are right.
    void theWriterKeepsTheOrderAndWritesUtc()
    {
        VaccineInjection injection;
        injection.id = 0;
        injection.vaccineId = 3;
        injection.patientId = 9;
        // No zone is given, so this is local time: midnight on 15 March, one hour ahead of UTC, is
        // written as 23:00 on 14 March.
        injection.date = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
        injection.lotNumber = QStringLiteral("AM1234");
        injection.injectionTypeId = 2;
        // Positions count from 0 and ids from 1: at(1) is the type with id 2, and at(2) further
        // down is the site with id 3. The ids set beside them have to agree.
        injection.typeInjection = injectionTypes().at(1);
        injection.locationId = 3;
        injection.location = injectionSites().at(2);
        injection.nextInjectionDate = std::nullopt;
        // This date carries its own offset of 3600 seconds east, so its UTC text, 23:00 on 14
        // September, does not depend on the zone set in initTestCase().
        injection.reminderDate = QDateTime(QDate(2024, 9, 15), QTime(0, 0), QTimeZone(3600));
        injection.note = QStringLiteral("Bien tolérée");
        // The ordered JSON type keeps keys in the order they were inserted, which is what lets the
        // loop below check the writer's order.
        const OrderedJson j = injection.toJson();
        QStringList keys;
        for (auto it = j.begin(); it != j.end(); ++it)
            keys << QString::fromStdString(it.key());
        // "nextInjectionDate" is in the list although it has no value, and the vaccine appears by
        // its id alone, with no "vaccine" object.
        QCOMPARE(keys, (QStringList{"id", "vaccineId", "patientId", "date", "lotNumber", "injectionTypeId",
                                    "typeInjection", "location", "locationId", "nextInjectionDate", "reminderDate",
                                    "note"}));
        QCOMPARE(QString::fromStdString(j["date"].get<std::string>()), QStringLiteral("2024-03-14T23:00:00.000Z"));
        QCOMPARE(QString::fromStdString(j["reminderDate"].get<std::string>()), QStringLiteral("2024-09-14T23:00:00.000Z"));
        // An empty date is written as null; its key is not left out.
        QVERIFY(j["nextInjectionDate"].is_null());
        QCOMPARE(j["location"].dump(), std::string(R"({"id":3,"name":"Epauche gauche"})"));
        QCOMPARE(j["typeInjection"].dump(), std::string(R"({"id":2,"name":"Rappel"})"));
        // Read back, the same moment.
        const VaccineInjection again = VaccineInjection::fromJson(Json::parse(j.dump()));
        // QDateTime compares moments, not zones, so a value read from UTC text can equal one built
        // in local time or with a fixed offset.
        QCOMPARE(again.date, injection.date);
        QCOMPARE(again.reminderDate, injection.reminderDate);
    }

    // The rows show two ways of counting. Months go by the calendar month alone: 20/01/2024 to
    // 10/01/2025 gives 12, although the year is not complete. Years count only once the birthday
    // is reached, so ten days later the text turns into "1 an".
    void theAgeAtADate_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5 mois") << "20/01/2024" << "25/06/2024" << "5 mois";
        QTest::newRow("12 mois, days ignored") << "20/01/2024" << "10/01/2025" << "12 mois";
        QTest::newRow("1 an") << "20/01/2024" << "20/01/2025" << "1 an";
        QTest::newRow("7 ans") << "15/03/2017" << "16/03/2024" << "7 ans";
        // 2024 minus 2017 is 7, but on 14 March the birthday of the 15th is still to come, so one
        // year is taken off.
        QTest::newRow("the day before a birthday") << "15/03/2017" << "14/03/2024" << "6 ans";
        // February has no 31st day, so the text is no date and the age is empty, the same result
        // as for a missing birthday.
        QTest::newRow("unreadable date") << "20/01/2024" << "31/02/2025" << "";
        QTest::newRow("no birthday") << "" << "20/01/2025" << "";
    }
    void theAgeAtADate()
    {
        QFETCH(QString, birthday);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(patientAgeAtDateText(bornOn(birthday), date), expected);
    }

    // The expected day is one past the birthday moved on by the age: 15/03/2020 plus 2 years is
    // 15/03/2022, and one day more gives the 16th. An invalid date marks the rows where the age
    // cannot be worked out.
    void theDateOfAnAge_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QDate>("expected"); // invalid: the current date
        QTest::newRow("2 ans") << "15/03/2020" << "2 ans" << QDate(2022, 3, 16);
        QTest::newRow("1 an") << "15/03/2020" << "1 an" << QDate(2021, 3, 16);
        QTest::newRow("5 mois") << "15/03/2020" << "5 mois" << QDate(2020, 8, 16);
        QTest::newRow("9 mois") << "15/03/2020" << "9 mois" << QDate(2020, 12, 16);
        // Only the years are taken, and the 2 months after them are ignored: 15/03/2023 plus one
        // day.
        QTest::newRow("first match wins") << "15/03/2020" << "3 ans et 2 mois" << QDate(2023, 3, 16);
        QTest::newRow("14 mois crosses a year") << "15/03/2020" << "14 mois" << QDate(2021, 5, 16);
        // One month on is 31 February 2020. That month has 29 days, so the surplus of 2 gives 2
        // March, and the extra day makes it the 3rd. QDate::addMonths() would stop at 29 February
        // and lead to 1 March.
        QTest::newRow("31 February rolls over") << "31/01/2020" << "1 mois" << QDate(2020, 3, 3);
        QTest::newRow("no blank") << "15/03/2020" << "2ans" << QDate(2022, 3, 16);
        QTest::newRow("capitals") << "15/03/2020" << "2 ANS" << QDate();
        QTest::newRow("words") << "15/03/2020" << "deux ans" << QDate();
        QTest::newRow("empty") << "15/03/2020" << "" << QDate();
        // The digits form a number, but one far too large for an integer; it must be treated as
        // unreadable text and not wrap round to some other age.
        QTest::newRow("a 30-digit count") << "15/03/2020" << "123456789012345678901234567890 ans" << QDate();
        // The text is readable here, but there is no day to count from, so the outcome is the same
        // as for unreadable text.
        QTest::newRow("no birthday") << "" << "2 ans" << QDate();
    }
    void theDateOfAnAge()
    {
        QFETCH(QString, birthday);
        QFETCH(QString, age);
        QFETCH(QDate, expected);
        // Read before the call, so that a result meaning "now" can be held between two clock
        // readings; comparing it with a single reading would fail by chance.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime result = dateFromAgeText(bornOn(birthday), age);
        if (expected.isValid()) {
            QCOMPARE(result.date(), expected);
            QCOMPARE(result.time(), QTime(0, 0));
            QCOMPARE(readAgeText(bornOn(birthday), age)->date(), expected);
        } else {
            // The two functions differ on failure: dateFromAgeText() gives the current moment,
            // while readAgeText() gives nothing. Only the second lets a caller tell a real answer
            // from the fallback.
            QVERIFY(result >= before && result <= QDateTime::currentDateTime());
            QVERIFY(!readAgeText(bornOn(birthday), age));
        }
    }

    void theListIsReadFromTheBackEnd()
    {
        auto &store = fixture->server().practice().part<VaccinationStore>();
        // The patient is taken from an injection that exists, so their list has at least one entry
        // and the calls to first() below are valid.
        const StoredInjection &first = store.injections.first();
        const ApiResult<QList<VaccineInjection>> result =
            await(use<GetPatientVaccineInjectionsUseCase>().call({first.patientId}));
        QVERIFY(result.succeeded);
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(result.data->size(), store.injectionsOf(first.patientId).size());
        const VaccineInjection &read = result.data->first();
        // Equal sizes would not show a changed order, so the first entry read is matched with the
        // first one the store gives for this patient.
        QCOMPARE(read.id, store.injectionsOf(first.patientId).first()->id);
        QVERIFY(!read.vaccine.commercialName.isEmpty());
        QVERIFY(!read.vaccine.valences.isEmpty());
        const RecordedRequest request = fixture->server().requests().last();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawPath, QStringLiteral("/api/v1/vaccineInjections/patient/%1").arg(first.patientId).toUtf8());
        QVERIFY(request.header("authorization").value_or(QByteArray()).startsWith("Bearer "));
    }

    // Each row names one key to cut out of the reply's envelope; without either of them the reply
    // must not pass as a success.
    void guardedRepliesFail_data()
    {
        QTest::addColumn<QString>("removeKey");
        QTest::newRow("no code") << "code";
        QTest::newRow("no messages") << "messages";
    }
    // The same damaged envelope is tried on a write and on a read. Both report status 500 but keep
    // a value in data: -1 for the creation and an empty list for the reading, so a caller must
    // look at succeeded first.
    void guardedRepliesFail()
    {
        QFETCH(QString, removeKey);
        auto &store = fixture->server().practice().part<VaccinationStore>();
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                               Failure{.removeKey = removeKey});
        VaccineInjection injection;
        injection.patientId = store.injections.first().patientId;
        // Patient and vaccine must both be set, or the creation would stop at its own checks and
        // the damaged reply would never be asked for.
        injection.vaccineId = 3;
        const ApiResult<int> saved = await(use<CreateVaccineInjectionUseCase>().call({injection}));
        QVERIFY(!saved.succeeded);
        QCOMPARE(saved.statusCode, 500);
        QCOMPARE(saved.data, std::optional<int>(-1));
        QCOMPARE(saved.messages.size(), 1);

        fixture->server().fail("GET", QStringLiteral("/api/v1/vaccineInjections/patient/:id"),
                               Failure{.removeKey = removeKey});
        const auto list = await(use<GetPatientVaccineInjectionsUseCase>().call({injection.patientId}));
        QVERIFY(!list.succeeded);
        QCOMPARE(list.statusCode, 500);
        QVERIFY(list.data && list.data->isEmpty());
    }

    // The words and the 404 come from the back end, so the request must have gone out, as the last
    // two checks confirm. The data holds false; it is not left empty.
    void aRefusedDeleteCarriesFalse()
    {
        const ApiResult<bool> result = await(use<DeleteVaccineInjectionUseCase>().call({999999}));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.statusCode, 404);
        QCOMPARE(result.data, std::optional<bool>(false));
        QCOMPARE(result.messages, QStringList{QStringLiteral("Injection introuvable")});
        QCOMPARE(fixture->server().requests().last().method, QByteArray("DELETE"));
        QCOMPARE(fixture->server().requests().last().rawPath, QByteArray("/api/v1/vaccineInjections/injection/999999"));
    }

    // A reply that says nothing was done is a failure with words of its own.
    void aWriteTheBackEndDidNotMakeFails()
    {
        auto &store = fixture->server().practice().part<VaccinationStore>();
        // Compared at the very end, after both the creation and the deletion, to show that neither
        // touched the stored injections.
        const qsizetype before = store.injections.size();
        VaccineInjection injection;
        injection.patientId = store.injections.first().patientId;
        injection.vaccineId = 3;
        // The envelope is a normal success and only its data, an id of 0, says that nothing was
        // created. The planned reply serves one request.
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                               Failure{.body = ok(0).body, .times = 1});
        const ApiResult<int> created = await(use<CreateVaccineInjectionUseCase>().call({injection}));
        QVERIFY(!created.succeeded);
        // Empty here, whereas a reply that cannot be read gives -1 in the other tests. The two
        // kinds of failure stay distinct.
        QVERIFY(!created.data);
        QCOMPARE(created.messages, QStringList{QStringLiteral("L'injection n'a pas été enregistrée.")});

        // An id the store really holds, so the deletion cannot fail for want of the injection and
        // the planned false is what decides.
        const int id = store.injections.first().id;
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/vaccineInjections/injection/:id"),
                               Failure{.body = ok(false).body, .times = 1});
        const ApiResult<bool> deleted = await(use<DeleteVaccineInjectionUseCase>().call({id}));
        QVERIFY(!deleted.succeeded);
        QCOMPARE(deleted.data, std::optional<bool>(false));
        QCOMPARE(deleted.messages, QStringList{QStringLiteral("L'injection n'a pas été supprimée.")});
        QCOMPARE(store.injections.size(), before);
    }

    // 2^32 + 1 is refused, never read as the injection 1.
    void anIdentifierOutOfRangeIsRefused()
    {
        auto &store = fixture->server().practice().part<VaccinationStore>();
        // 4294967297 needs more than 32 bits, and cut down to 32 it would be 1. The qint64 carries
        // it whole into the reply, so the reader meets the full number.
        fixture->server().fail("POST", QStringLiteral("/api/v1/vaccineInjections/injection"),
                               Failure{.body = ok(qint64(4294967297)).body});
        VaccineInjection injection;
        injection.patientId = store.injections.first().patientId;
        injection.vaccineId = 3;
        const ApiResult<int> saved = await(use<CreateVaccineInjectionUseCase>().call({injection}));
        QVERIFY(!saved.succeeded);
        QCOMPARE(saved.statusCode, 500);
        QCOMPARE(saved.data, std::optional<int>(-1));
        // The message names the key at fault. The spaces before the colon and inside the quotation
        // marks are no-break spaces, so a plain space would make this comparison fail.
        QCOMPARE(saved.messages,
                 QStringList{QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» est un nombre hors des limites admises.")});
    }

    // With both ids at 0 only the patient is complained about; the vaccine's message appears once
    // the patient is set. That fixes the order of the two checks.
    void theCreationChecksThePatientFirst_data()
    {
        QTest::addColumn<int>("patientId");
        QTest::addColumn<int>("vaccineId");
        QTest::addColumn<QString>("message");
        QTest::newRow("neither") << 0 << 0 << "Le patient est requis";
        QTest::newRow("no vaccine") << 5 << 0 << "Le vaccin est requis";
    }
    void theCreationChecksThePatientFirst()
    {
        QFETCH(int, patientId);
        QFETCH(int, vaccineId);
        QFETCH(QString, message);
        VaccineInjection injection;
        injection.patientId = patientId;
        injection.vaccineId = vaccineId;
        const ApiResult<int> result = await(use<CreateVaccineInjectionUseCase>().call({injection}));
        QCOMPARE(result.messages, QStringList{message});
        // The checks come before any request: nothing may have been sent under this path.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/vaccineInjections")).isEmpty());
    }

    // The typed text becomes part of the path and has to stay one segment of it. The accented
    // letter becomes its two UTF-8 bytes, %C3%A8, the blank %20 and the slash %2F; a bare slash
    // would start a new segment.
    void theSearchSendsOneSegment()
    {
        const auto found = await(use<SearchVaccinesUseCase>().call({QStringLiteral("fièvre jaune/2")}));
        QVERIFY(found.succeeded);
        QCOMPARE(fixture->server().requests().last().rawPath,
                 QByteArray("/api/v1/vaccines/autocomplete/fi%C3%A8vre%20jaune%2F2"));
        const auto valence = await(use<SearchVaccinesUseCase>().call({QStringLiteral("tetanos")}));
        QVERIFY(valence.data->size() >= 2);
        // Two dots as a path segment mean the parent path and percent-encoding does not change
        // that, so this text is answered with an empty success and no request.
        const auto dots = await(use<SearchVaccinesUseCase>().call({QStringLiteral("..")}));
        QVERIFY(dots.succeeded && dots.data->isEmpty());
        // Three searches but two requests, which shows that the dots were not sent. Signing in
        // adds nothing to this count.
        QCOMPARE(fixture->server().requests().size(), 2);
    }
};

// Starts a core application without a GUI, so no test here may create a widget. The .moc include
// after it is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVaccinationData)
#include "tst_vaccination_data.moc"

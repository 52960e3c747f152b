// The agenda's records, their JSON and colours, and the data source against the stand-in.
#include "agenda/AppointmentCreation.h"
#include "agenda/AppointmentRemoteDataSource.h"
#include "agenda/AppointmentUseCases.h"
#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "standin/Failures.h"
#include "standin/AppointmentStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// Checks with Qt Test how appointments and appointment types are read from JSON, written back,
// coloured and exchanged with a server. The record tests start from two sample JSON objects, one
// nested in the other, and alter a key to see what reading accepts. The server tests build a
// StandinFixture, sign in, and in some cases register a forced reply before awaiting a call made
// through the data source, a use case from the service locator, or appointmentcreation::create.
// They then compare the result, and often the recorded requests or the store's own content. The
// clock is fixed around every test, so blank appointments have predictable dates.
Json typeJson()
{
    return Json{{"id", 1}, {"name", "Consultation"}, {"duration", 30}, {"isDefault", false}, {"color", "#0077C2"}};
}

Json appointmentJson()
{
    // The two dates differ in form on purpose of the reading test: one has no milliseconds, the
    // other has three digits. The practitioner arrives under userId, and status 0 is the number
    // written for pending, so a reader that copied it would not give confirmed.
    return Json{{"id", 42},
                {"startDate", "2026-03-11T09:30:00"},
                {"endDate", "2026-03-11T10:00:00.000"},
                {"patientId", 7},
                {"patientFullName", "Benali Salma"},
                {"appointmentTypeId", 1},
                {"appointmentType", typeJson()},
                {"place", "Cabinet"},
                {"description", "Consultation - Benali Salma"},
                {"notes", ""},
                {"isAllDay", false},
                {"status", 0},
                {"medicalOfficeId", 1},
                {"userId", 2}};
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, whose rows are run one by one. A failed QVERIFY or QCOMPARE returns from the slot at
// once, so later checks in it may rely on earlier ones.
class TestAppointmentRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and before each data row. The minute 10:07 is not a round quarter of
    // an hour, which lets the blank appointment test notice any rounding.
    void init() { installClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 11), QTime(10, 7)))); }
    // Runs after each row, even a failed one, so the fixed clock does not carry over to the next.
    void cleanup() { installClock(nullptr); }

    void readsAnAppointment()
    {
        const Appointment a = Appointment::fromJson(appointmentJson());
        QCOMPARE(a.id, 42);
        QCOMPARE(a.startDate, QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
        QCOMPARE(a.endDate, QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
        QCOMPARE(a.patientFullName, std::optional<QString>(QStringLiteral("Benali Salma")));
        QCOMPARE(a.appointmentType.color, QStringLiteral("#0077C2"));
        // Comes from userId in the JSON; there is no practitionerId key in what is read.
        QCOMPARE(a.practitionerId, std::optional<qint64>(2));
        QCOMPARE(a.medicalOfficeId, std::optional<qint64>(1));
        // Whatever the back-end says of its status, what it hands out is confirmed.
        QCOMPARE(a.status, StatusAppointment::confirmed);
    }

    // Each row changes one key of an otherwise valid appointment, so the outcome can only come
    // from that key. Together the rows separate fields that may be absent or null from those that
    // must be present with the right type.
    void readingEdgeCases_data()
    {
        QTest::addColumn<QString>("key");
        // Being JSON text, the value keeps its type: 5.0 is a number while "5" in quotes is a
        // string. A lone dash is not valid JSON, so it cannot be mistaken for a value.
        QTest::addColumn<QByteArray>("value"); // JSON text; "-" removes the key
        QTest::addColumn<bool>("readable");
        QTest::newRow("name absent") << "patientFullName" << QByteArray("-") << true;
        QTest::newRow("name null") << "patientFullName" << QByteArray("null") << true;
        QTest::newRow("practitioner null") << "userId" << QByteArray("null") << true;
        QTest::newRow("office null") << "medicalOfficeId" << QByteArray("null") << true;
        // A whole number written with a decimal point is still accepted as an id; the same digits
        // as text are not.
        QTest::newRow("id as 5.0") << "id" << QByteArray("5.0") << true;
        QTest::newRow("id as text") << "id" << QByteArray("\"5\"") << false;
        QTest::newRow("start missing") << "startDate" << QByteArray("-") << false;
        QTest::newRow("start not a date") << "startDate" << QByteArray("\"demain\"") << false;
        // The text has the right shape but names a day that does not exist. It must be refused,
        // not rolled over into March.
        QTest::newRow("start 31 February") << "startDate" << QByteArray("\"2026-02-31T09:00:00\"") << false;
        QTest::newRow("all day as text") << "isAllDay" << QByteArray("\"false\"") << false;
        QTest::newRow("type missing") << "appointmentType" << QByteArray("-") << false;
        // Unlike the patient's name, notes has no empty state of its own: an empty string is
        // readable, null is not.
        QTest::newRow("notes null") << "notes" << QByteArray("null") << false;
        // Reading sets the status to confirmed in any case, so the key is not required.
        QTest::newRow("status absent") << "status" << QByteArray("-") << true;
    }
    void readingEdgeCases()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, readable);
        Json json = appointmentJson();
        if (value == "-")
            json.erase(key.toStdString());
        else
            json[key.toStdString()] = Json::parse(value.toStdString());
        // Only a JsonError turns this to false. Another kind of exception is not caught here and
        // so does not pass for an orderly refusal.
        bool read = true;
        try {
            const Appointment a = Appointment::fromJson(json);
            // Absent and null must both give an empty optional, not an empty string.
            if (key == QLatin1String("patientFullName"))
                QVERIFY(!a.patientFullName);
        } catch (const JsonError &) {
            read = false;
        }
        QCOMPARE(read, readable);
    }

    void datesWithAZoneAreLocal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // Built in local time, because text without a zone is taken as local.
        const QDateTime nine(QDate(2026, 3, 11), QTime(9, 0));
        QTest::newRow("plain") << "2026-03-11T09:00:00" << nine;
        QTest::newRow("milliseconds") << "2026-03-11T09:00:00.250" << nine.addMSecs(250);
        // Digits beyond the milliseconds are accepted: .2500000 is the same 250 ms as .250.
        QTest::newRow("seven digits") << "2026-03-11T09:00:00.2500000" << nine.addMSecs(250);
        QTest::newRow("minutes only") << "2026-03-11T09:00" << nine;
        // The expected value is converted at run time, so the row holds in whatever time zone the
        // test machine uses.
        QTest::newRow("UTC") << "2026-03-11T09:00:00Z"
                             << QDateTime(QDate(2026, 3, 11), QTime(9, 0), Qt::UTC).toLocalTime();
        // 10:00 at +01:00 is 09:00 UTC, the same instant as the row before, so both expect the
        // same local time.
        QTest::newRow("+01:00") << "2026-03-11T10:00:00+01:00"
                                << QDateTime(QDate(2026, 3, 11), QTime(9, 0), Qt::UTC).toLocalTime();
    }
    void datesWithAZoneAreLocal()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto read = readAppointmentDate(text);
        QVERIFY(read);
        // QDateTime equality compares instants, so a value left in UTC would pass the next check.
        // The time spec has to be compared separately.
        QCOMPARE(read->timeSpec(), Qt::LocalTime);
        QCOMPARE(*read, expected);
    }

    // What is written is not what was read: the patient's name and the nested type are left out,
    // the type is sent by id alone, and userId becomes practitionerId. The fourteen keys of the
    // sample become twelve.
    void writesKeysInOrder()
    {
        Appointment a = Appointment::fromJson(appointmentJson());
        const OrderedJson out = a.toJson();
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"id", "startDate", "endDate", "patientId", "appointmentTypeId", "place",
                                    "description", "notes", "isAllDay", "status", "medicalOfficeId",
                                    "practitionerId"}));
        // The sample's start had no milliseconds; writing adds them as .000.
        QCOMPARE(out["startDate"].get<std::string>(), std::string("2026-03-11T09:30:00.000"));
        QCOMPARE(out["status"].get<int>(), 1); // confirmed, read back from the server
        QCOMPARE(out["practitionerId"].get<int>(), 2);
        // Empty optionals are written as null. Setting the status to pending then shows that the
        // written number follows the field: 1 before, 0 after.
        a.practitionerId.reset();
        a.medicalOfficeId.reset();
        a.status = StatusAppointment::pending;
        const OrderedJson bare = a.toJson();
        QVERIFY(bare["practitionerId"].is_null());
        QVERIFY(bare["medicalOfficeId"].is_null());
        QCOMPARE(bare["status"].get<int>(), 0);
    }

    void typeJsonAndCopies()
    {
        const AppointmentType t = AppointmentType::fromJson(typeJson());
        // The whole text is compared, so key order and number formatting count as well as the
        // values.
        QCOMPARE(QByteArray::fromStdString(t.toJson().dump()),
                 QByteArray(R"({"id":1,"name":"Consultation","duration":30,"isDefault":false,"color":"#0077C2"})"));
        // An argument of nullopt keeps the old value: name and duration change, while the id and
        // the colour stay as they were.
        const AppointmentType changed = t.copyWith(QStringLiteral("Visite"), 45, std::nullopt);
        QCOMPARE(changed.id, 1);
        QCOMPARE(changed.name, QStringLiteral("Visite"));
        QCOMPARE(changed.duration, 45);
        QCOMPARE(changed.color, t.color);
        // isDefault has no fallback; a type without it is refused.
        Json missing = typeJson();
        missing.erase("isDefault");
        QVERIFY_THROWS_EXCEPTION(JsonError, AppointmentType::fromJson(missing));
    }

    void builtInTypesAndBlank()
    {
        // Equal addresses show that both calls return a reference to the same list and not a fresh
        // copy.
        QCOMPARE(&defaultAppointmentTypes(), &defaultAppointmentTypes());
        QCOMPARE(defaultAppointmentTypes().size(), 4);
        QCOMPARE(defaultAppointmentTypes().at(2).name, QStringLiteral("Examen"));
        const Appointment blank = Appointment::blank();
        // The blank appointment starts at the clock's exact minute and lasts 15 minutes: 10:07 to
        // 10:22 here.
        QCOMPARE(blank.startDate, QDateTime(QDate(2026, 3, 11), QTime(10, 7)));
        QCOMPARE(blank.startDate.secsTo(blank.endDate), 15 * 60);
        QCOMPARE(blank.appointmentType, defaultAppointmentTypes().first());
        QCOMPARE(blank.place, QStringLiteral("Cabinet"));
        QCOMPARE(blank.status, StatusAppointment::pending);
        QVERIFY(!blank.practitionerId && !blank.medicalOfficeId);
        // withId returns a changed appointment and leaves the one it is called on alone, which is
        // why it works on a const value.
        QCOMPARE(blank.withId(9).id, 9);
        QCOMPARE(blank.withId(9).startDate, blank.startDate);
    }

    // Text that cannot be used gives the fallback 0xFF1B5E20 and not an invalid colour. Six digits
    // get full alpha, so 0077C2 becomes 0xFF0077C2; with eight digits the first two are the alpha.
    // The leading # is optional and case does not matter.
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("argb");
        QTest::newRow("#RRGGBB") << "#0077C2" << 0xFF0077C2u;
        QTest::newRow("RRGGBB") << "0077C2" << 0xFF0077C2u;
        QTest::newRow("lower case") << "#fff176" << 0xFFFFF176u;
        QTest::newRow("AARRGGBB") << "800077C2" << 0x800077C2u;
        QTest::newRow("#AARRGGBB") << "#800077C2" << 0x800077C2u;
        QTest::newRow("not hexadecimal") << "#GG77C2" << 0xFF1B5E20u;
        QTest::newRow("empty") << "" << 0xFF1B5E20u;
        QTest::newRow("colour name") << "bleu" << 0xFF1B5E20u;
        // QColor itself would read this three-digit form as white, so the text cannot simply be
        // handed to it.
        QTest::newRow("#FFF has no alpha") << "#FFF" << 0xFF1B5E20u;
        // Valid hexadecimal, but with alpha 00 it would paint nothing, so the fallback replaces
        // it.
        QTest::newRow("transparent") << "00FFFFFF" << 0xFF1B5E20u;
        // This is eight characters long, as AARRGGBB is, and Qt's base 16 number conversion
        // tolerates a 0x prefix. A length check plus that conversion would let it through.
        QTest::newRow("0x prefix") << "0x0077C2" << 0xFF1B5E20u;
        QTest::newRow("too long") << "#FF0077C2AA" << 0xFF1B5E20u;
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(uint, argb);
        // rgba() keeps the alpha; rgb() would report every colour as opaque and hide an error in
        // the 80 rows.
        QCOMPARE(appointmentTypeColor(text).rgba(), QRgb(argb));
    }

    // Two kinds of failure are told apart. A reply that says it did not succeed gives status code
    // 0, whatever its data holds. A reply that claims success with data that cannot be read as a
    // list of appointments gives 500.
    void intervalRepliesAgainstTheStandin_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("statusCode");
        QTest::newRow("refused with a list")
            << QByteArray(R"({"succeeded":false,"messages":["x"],"data":[]})") << false << 0;
        QTest::newRow("refused without a list")
            << QByteArray(R"({"succeeded":false,"messages":["Agenda verrouillé"],"data":null})") << false << 0;
        QTest::newRow("data null") << QByteArray(R"({"succeeded":true,"messages":[],"data":null})") << false << 500;
        QTest::newRow("data an object") << QByteArray(R"({"succeeded":true,"data":{}})") << false << 500;
        // One unreadable item fails the whole reply; the list is not returned with that item
        // dropped.
        QTest::newRow("an item without id")
            << QByteArray(R"({"succeeded":true,"data":[{"startDate":"2026-03-11T09:00:00"}]})") << false << 500;
    }
    void intervalRepliesAgainstTheStandin()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        QFETCH(int, statusCode);
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        Failure failure;
        failure.body = OrderedJson::parse(body.toStdString());
        // The forced reply has to be in place before the call, since the request is answered from
        // it.
        fixture.server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), failure);
        AppointmentRemoteDataSource source;
        const auto result = await(source.getAppointmentsInInterval(QDateTime(QDate(2026, 3, 8), QTime(0, 0)),
                                                                   QDateTime(QDate(2026, 3, 16), QTime(0, 0)), 2, {}));
        QCOMPARE(result.succeeded, succeeded);
        QCOMPARE(result.statusCode, statusCode);
        // A failure must bring some message. The replies with an object as data and with an
        // incomplete item contain none, so the data source has to supply its own.
        QCOMPARE(result.messages.isEmpty(), succeeded);
    }

    // One appointment is followed through creation, change, deletion and a second deletion, then
    // two failing creations are compared. The steps depend on each other: the id returned by the
    // creation is used by those after it.
    void servicesAgainstTheStandin()
    {
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        AppointmentStore &store = fixture.server().practice().part<AppointmentStore>();
        // Seeds around the fixed date, so that the interval asked for below, 8 to 16 March 2026,
        // is filled.
        store.reseed(QDate(2026, 3, 11));
        auto &interval = serviceLocator().get<GetAppointmentsInInterval>();
        const auto week = await(interval.call({QDateTime(QDate(2026, 3, 8), QTime(0, 0)),
                                               QDateTime(QDate(2026, 3, 16), QTime(0, 0)), 2, {}}));
        QVERIFY(week.succeeded);
        QCOMPARE(week.statusCode, 200);
        QVERIFY(week.data->size() > 20);
        for (const Appointment &a : *week.data) {
            QCOMPARE(a.practitionerId, std::optional<qint64>(2));
            // 8 March 2026 is itself a Sunday, so the interval really includes a day that must
            // stay empty.
            QVERIFY(a.startDate.date().dayOfWeek() != Qt::Sunday);
        }
        const auto sent = fixture.server().requestsTo(QStringLiteral("/api/v1/appointments/medical-office/interval"));
        QCOMPARE(sent.size(), 1);
        // Only the first seven characters, the scheme and its space, are compared, because the
        // token itself is not known here.
        QCOMPARE(sent[0].header("authorization").value_or(QByteArray()).left(7), QByteArray("Bearer "));
        // Compared byte for byte: key order, dates with milliseconds and no zone, and an empty
        // type list sent as [] instead of being left out.
        QCOMPARE(sent[0].body,
                 QByteArray(R"({"dateMin":"2026-03-08T00:00:00.000","dateMax":"2026-03-16T00:00:00.000",)"
                            R"("practitionerId":2,"appointmentTypes":[]})"));

        Appointment a = Appointment::blank();
        a.startDate = QDateTime(QDate(2026, 3, 12), QTime(18, 0));
        a.endDate = a.startDate.addSecs(1800);
        a.patientId = 3;
        a.practitionerId = 2;
        const auto created = await(serviceLocator().get<CreateAppointment>().call({a}));
        QVERIFY(created.succeeded);
        QCOMPARE(created.statusCode, 200);
        // Looks in the store itself, so a success reply with an id that was never saved would be
        // noticed.
        QVERIFY(store.find(int(*created.data)));
        a.id = *created.data;
        // The end moves from 18:30 to 19:00, and the new value is then checked in the store and
        // not in the reply.
        a.endDate = a.startDate.addSecs(3600);
        QVERIFY(await(serviceLocator().get<UpdateAppointment>().call({a})).succeeded);
        QCOMPARE(store.find(int(a.id))->end, a.endDate);
        QVERIFY(await(serviceLocator().get<DeleteAppointment>().call({a.id})).succeeded);
        // Deleting twice is not silently accepted: the second call carries the server's own
        // message, with status code 0 as for other refusals.
        const auto again = await(serviceLocator().get<DeleteAppointment>().call({a.id}));
        QVERIFY(!again.succeeded);
        QCOMPARE(again.messages, QStringList{QStringLiteral("Rendez-vous introuvable")});
        QCOMPARE(again.statusCode, 0);

        // A refusal carries the server's messages; a transport failure its own text.
        a.id = 0;
        // An end equal to the start is already refused; it must be strictly later.
        a.endDate = a.startDate;
        const auto refused = await(serviceLocator().get<CreateAppointment>().call({a}));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.messages, QStringList{QStringLiteral("La fin du rendez-vous doit être postérieure à son début")});
        Failure down;
        down.status = 503;
        fixture.server().fail("POST", QStringLiteral("/api/v1/appointments"), down);
        const auto failed = await(serviceLocator().get<CreateAppointment>().call({a}));
        QVERIFY(!failed.succeeded);
        QCOMPARE(failed.messages.size(), 1);
        // The 503 is not passed on: a failed creation reports 0 here, just as a refusal does, so
        // the two cannot be told apart by this code.
        QCOMPARE(failed.statusCode, 0);
    }

    // Each row names the route to answer, the call to make by its number in the switch below, and
    // the message expected. idExpected marks the creations, whose reply holds an id, so that doing
    // nothing is 0 for them and false for the changes and deletions.
    void aWriteThatDidNothingFails_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("idExpected");
        QTest::addColumn<QString>("message");
        QTest::newRow("new appointment, id 0") << QByteArray("POST") << "/api/v1/appointments" << 0 << true
                                               << "Le serveur n'a pas enregistré le rendez-vous.";
        QTest::newRow("changed appointment") << QByteArray("PUT") << "/api/v1/appointments" << 1 << false
                                             << "Le serveur n'a pas modifié le rendez-vous.";
        QTest::newRow("deleted appointment") << QByteArray("DELETE") << "/api/v1/appointments/:id" << 2 << false
                                             << "Le serveur n'a pas supprimé le rendez-vous.";
        QTest::newRow("new type, id 0") << QByteArray("POST") << "/api/v1/AppointmentTypes" << 3 << true
                                        << "Le serveur n'a pas enregistré le type de rendez-vous.";
        QTest::newRow("changed type") << QByteArray("PUT") << "/api/v1/AppointmentTypes" << 4 << false
                                      << "Le serveur n'a pas modifié le type de rendez-vous.";
        QTest::newRow("deleted type") << QByteArray("DELETE") << "/api/v1/AppointmentTypes/:id" << 5 << false
                                      << "Le serveur n'a pas supprimé le type de rendez-vous.";
    }
    void aWriteThatDidNothingFails()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(int, operation);
        QFETCH(bool, idExpected);
        QFETCH(QString, message);
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        fixture.server().fail(method, route, doneNothing(idExpected ? OrderedJson(0) : OrderedJson(false)));
        AppointmentRemoteDataSource source;
        Appointment a = Appointment::blank();
        a.id = 7;
        a.startDate = QDateTime(QDate(2026, 3, 12), QTime(18, 0));
        a.endDate = a.startDate.addSecs(1800);
        a.patientId = 3;
        a.practitionerId = 2;
        const AppointmentType type{7, QStringLiteral("Téléconsultation"), 20, false, QStringLiteral("#3949AB")};
        QStringList messages;
        // Starts as true so that the final check passes only if the chosen call really reported a
        // failure.
        bool succeeded = true;
        // The calls are awaited in separate cases, and each keeps just the success flag and the
        // messages, which is all the checks need.
        switch (operation) {
        case 0: { const auto r = await(source.createAppointment(a)); succeeded = r.succeeded; messages = r.messages; break; }
        case 1: { const auto r = await(source.updateAppointment(a)); succeeded = r.succeeded; messages = r.messages; break; }
        case 2: { const auto r = await(source.deleteAppointment(a.id)); succeeded = r.succeeded; messages = r.messages; break; }
        case 3: { const auto r = await(source.createAppointmentType(type)); succeeded = r.succeeded; messages = r.messages; break; }
        case 4: { const auto r = await(source.updateAppointmentType(type)); succeeded = r.succeeded; messages = r.messages; break; }
        default: { const auto r = await(source.deleteAppointmentType(type.id)); succeeded = r.succeeded; messages = r.messages; break; }
        }
        QVERIFY(!succeeded);
        QCOMPARE(messages, QStringList{message});
        // Exactly one request: an answer that says nothing was done is final, and leads to neither
        // a second attempt nor a read-back.
        QCOMPARE(fixture.server().requests().size(), 1);
        QCOMPARE(fixture.server().requests().first().method, method);
    }

    // Whatever form the appointment was typed in, one that arrived although
    // its answer did not is found by the read-back and never sent twice.
    void anUnansweredCreationIsReadBackNotSentTwice_data()
    {
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<qint64>("typeId");
        // Two outcomes times three forms of appointment make six rows. The forms vary the
        // description, the all-day flag and the type, since the read-back must recognise the
        // appointment in each of them.
        for (const bool arrived : {true, false}) {
            const QString how = arrived ? QStringLiteral("stored, answer late") : QStringLiteral("never arrived");
            QTest::newRow(qPrintable(how + QStringLiteral(", as from the form"))) << arrived << QString() << false << qint64(1);
            QTest::newRow(qPrintable(how + QStringLiteral(", described")))
                << arrived << QStringLiteral("Visite - Benali Salma") << false << qint64(2);
            QTest::newRow(qPrintable(how + QStringLiteral(", all day"))) << arrived << QStringLiteral("Congrès") << true
                                                                           << qint64(1);
        }
    }
    // The same appointment is created twice. The first call ends without an answer, and the second
    // must succeed in both outcomes: by finding what was stored, or by sending it again if nothing
    // arrived.
    void anUnansweredCreationIsReadBackNotSentTwice()
    {
        QFETCH(bool, arrived);
        QFETCH(QString, description);
        QFETCH(bool, allDay);
        QFETCH(qint64, typeId);
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        AppointmentStore &store = fixture.server().practice().part<AppointmentStore>();
        store.reseed(QDate(2026, 3, 11));
        const QString route = QStringLiteral("/api/v1/appointments");
        Appointment a = Appointment::blank();
        // The clock's minute, as a booking made now would carry it.
        a.startDate = QDateTime(QDate(2026, 3, 12), QTime(19, 7, 23, 450));
        a.endDate = a.startDate.addSecs(1800);
        a.patientId = 3;
        a.practitionerId = 2;
        a.appointmentTypeId = typeId;
        a.description = description;
        a.isAllDay = allDay;
        // Must come before the first creation, as it applies to the next POST on this route. The
        // flag decides whether that request still reaches the store.
        testing::answerNextTooLate(fixture.server(), "POST", route, arrived);
        const ApiResult<qint64> first = await(appointmentcreation::create(a));
        QVERIFY(!first.succeeded);
        // Marks an outcome that is unknown, as opposed to a refusal, where the server is known to
        // have stored nothing.
        QVERIFY(first.unanswered);
        const ApiResult<qint64> second = await(appointmentcreation::create(a));
        QVERIFY2(second.succeeded, qPrintable(second.messages.join(QLatin1Char(' '))));
        int creations = 0;
        // Changes share this path with creations, so the method is checked too, and the exact path
        // comparison leaves out longer ones. Each match adds 1.
        for (const RecordedRequest &r : fixture.server().requestsTo(route))
            creations += r.method == "POST" && r.rawPath == route.toUtf8();
        // If the first request arrived, it remains the only one. If it did not, the second call
        // had to send another, which makes two.
        QCOMPARE(creations, arrived ? 1 : 2);
        QVERIFY(store.find(int(*second.data)));
        // The late answer is let go only after the counts are taken, so it plays no part in them.
        fixture.server().releaseHeld();
    }

    void typesAgainstTheStandin()
    {
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        AppointmentRemoteDataSource source;
        const auto types = await(source.getAppointmentTypes(2));
        QVERIFY(types.succeeded);
        QStringList names;
        for (const AppointmentType &t : *types.data)
            names << t.name;
        // The built-in types come first, in their fixed order; the practitioner's own follow, and
        // are checked by name without relying on their position.
        QCOMPARE(names.mid(0, 4), (QStringList{"Consultation", "Visite", "Examen", "Vaccination"}));
        QVERIFY(names.contains(QStringLiteral("Bilan pédiatrique")));
        QVERIFY(!names.contains(QStringLiteral("Certificat médical"))); // dr.moreau's own
        // Without a practitioner the call fails with 500 instead of returning the built-in types
        // alone.
        const auto none = await(source.getAppointmentTypes(std::nullopt));
        QVERIFY(!none.succeeded);
        QCOMPARE(none.statusCode, 500);

        AppointmentType mine{0, QStringLiteral("Téléconsultation"), 20, false, QStringLiteral("#3949AB")};
        const auto id = await(source.createAppointmentType(mine));
        QVERIFY(id.succeeded);
        // The type was sent with id 0; the change and the deletion below need the id the server
        // gave it.
        mine.id = *id.data;
        mine.duration = 25;
        QVERIFY(await(source.updateAppointmentType(mine)).succeeded);
        // Built-in types cannot be deleted, whereas the one just created can.
        QVERIFY(!await(source.deleteAppointmentType(1)).succeeded); // a built-in type
        QVERIFY(await(source.deleteAppointmentType(mine.id)).succeeded);
    }
};

// Provides a main with a QCoreApplication, so the tests need no display. The moc include after it
// is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestAppointmentRecords)
#include "tst_appointment_records.moc"

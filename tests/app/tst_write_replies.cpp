// Every write the client sends, answered "done, but nothing" in each shape
// (a data of none, no data, a null data): the reply must come back as a
// failure with a French reason, through the data source (or the use case
// holding the rule) that the screens call. The table lists each write route;
// a write the client declares that it does not list fails, so a write added
// later cannot skip the rule unnoticed.
#include "administration/office/MedicalOfficeRepository.h"
#include "administration/office/UpdateMedicalOfficeUseCase.h"
#include "administration/users/RegisterUserUseCase.h"
#include "agenda/AppointmentRemoteDataSource.h"
#include "consultations/ConsultationRemoteDataSource.h"
#include "consultations/documents/DocumentRemoteDataSources.h"
#include "frame/auth/AccountRepository.h"
#include "frame/auth/CreateMedicalOfficeWithOwner.h"
#include "frame/net/WriteOutcome.h"
#include "invoicing/InvoiceRemoteDataSource.h"
#include "patients/PatientRemoteDataSource.h"
#include "patients/antecedents/MedicalComponentRemoteDataSource.h"
#include "patients/pregnancy/PregnancyRemoteDataSource.h"
#include "patients/record/TodoTaskRemoteDataSource.h"
#include "patients/tracking/TrackingDataRemoteDataSource.h"
#include "patients/treatments/MedicationPrescriptionRemoteDataSource.h"
#include "patients/vaccination/VaccinationRemoteDataSource.h"
#include "prescriptions/medication/MedicationTemplateRemoteDataSource.h"
#include "prescriptions/templates/TemplateRemoteDataSource.h"
#include "standin/Failures.h"
#include "tests/support/DeclaredRequests.h"
#include "tests/support/StandinFixture.h"

#include <QSet>
#include <QTest>

#include <functional>

using namespace standin;

namespace {

// What a write's caller reads of its outcome.
struct Outcome
{
    // An Outcome nobody fills in reads as a failure without words.
    // aDataOfAnotherTypeIsAnInvalidReply counts on it: when the write raises, only messages is set
    // and succeeded stays false.
    bool succeeded = false;
    QStringList messages;
};

// Drops the data and its type T, so that writes returning an identifier, a flag or a record all
// fit the one Write signature. A test that needs the data itself has to await the source directly.
template<typename T>
Outcome outcomeOf(const ApiResult<T> &result)
{
    return {result.succeeded, result.messages};
}

// Makes the client only for a source that has none yet, so one helper serves both kinds of source.
// It hands back the same object, not a copy: the caller keeps the source alive for as long as the
// call runs.
template<typename Source>
Source &ready(Source &source)
{
    if (!source.hasClient())
        source.initApiClient();
    return source;
}

using Write = std::function<Outcome()>;

// Only Source is named by the rows; Call is deduced from the lambda, whose auto parameter then
// becomes Source. Nothing is sent here: the returned function does the work each time it is
// called.
template<typename Source, typename Call>
Write through(Call call)
{
    return [call] {
        // A new source for each run, so no client or state passes from one row to the next. It is
        // a local of the lambda and outlives the await, so the call under way keeps its object.
        Source source;
        return outcomeOf(await(call(ready(source))));
    };
}

// A sign-up form with its fields filled in. The row that uses it expects the reason for a server
// that recorded nothing, so the form has to get past the use case and reach the server.
MedicalOfficeRegistration completeRegistration()
{
    MedicalOfficeRegistration registration = MedicalOfficeRegistration::forSignUp();
    registration.name = QStringLiteral("Cabinet des Tilleuls");
    registration.address = QStringLiteral("12 rue des Tilleuls");
    registration.city = QStringLiteral("Rabat");
    registration.phoneNumber = QStringLiteral("0537000000");
    // The user is dereferenced without a test, so forSignUp() must return a registration that
    // already holds one.
    registration.user->firstName = QStringLiteral("Nadia");
    registration.user->lastName = QStringLiteral("Berrada");
    registration.user->email = QStringLiteral("nadia@example.org");
    registration.user->password = QStringLiteral("secret123");
    registration.user->userName = QStringLiteral("nadia");
    return registration;
}

// An injection with nothing but its identifier. The table sends 0, a creation, and
// anIdentifierOfNoneIsAFailure sends 12, an update; both go to the same route.
VaccineInjection injectionNumbered(int id)
{
    VaccineInjection injection;
    injection.id = id;
    return injection;
}

// One write of the stand-in, its "did nothing" data and the reason its caller reads.
struct WriteRow
{
    QString route; // "METHOD pattern", as the stand-in lists it
    // JSON text, parsed by the test that sends it: "0" where an identifier is expected, "false"
    // for a flag, an object for the invoice writes. Only the pointer is kept, so it must point at
    // a string literal.
    const char *nothingDone;
    QString reason;
    // Runs the write when called, not when the table is built, which leaves the test time to set
    // the server's answer first.
    Write write;
};

// Builds a route in the form the table uses: "PUT", "ModelImagingPrescriptions" and "/update" give
// "PUT /api/v1/ModelImagingPrescriptions/update". The method and tail are read as Latin-1, enough
// for plain route text.
QString templateRoute(const char *method, const QString &resource, const char *tail)
{
    return QString::fromLatin1(method) + QStringLiteral(" /api/v1/") + resource + QString::fromLatin1(tail);
}

// Built again on each call and always in the same order. The data functions hand over only an
// index, and the test finds its row by calling this again, so the order must not depend on
// anything that changes between two calls.
QList<WriteRow> writeRows()
{
    // The three medicalPrescriptions rows expect this shared message, taken from the code that
    // defines it; the other rows spell out a reason of their own.
    const QString notSaved = writeoutcome::nothingDoneMessage();
    QList<WriteRow> rows = {
        {"POST /api/v1/medicalOffices/create", "0",
         "Le cabinet médical n'a pas été créé\u00a0: le serveur n'a rien enregistré.",
         [] {
             // A named local rather than a temporary, so the repository is alive until the await
             // returns, whatever the use case keeps of it. The two rows after this one do the
             // same.
             AccountRepository accounts;
             return outcomeOf(await(CreateMedicalOfficeWithOwner(accounts).call(completeRegistration())));
         }},
        {"PUT /api/v1/medicalOffices/update", "0", "Le serveur n'a pas enregistré le cabinet médical.",
         [] {
             MedicalOfficeRepository offices;
             return outcomeOf(await(UpdateMedicalOfficeUseCase(offices).call(MedicalOffice{})));
         }},
        {"POST /api/v1/accounts/register", "0", "Le serveur n'a pas créé le compte.",
         [] {
             AccountRepository accounts;
             return outcomeOf(await(RegisterUserUseCase(accounts).call(RegisterUserParams{})));
         }},
        {"POST /api/v1/patients/create", "0", "Le patient n'a pas été créé.",
         through<PatientRemoteDataSource>([](auto &s) { return s.create(CreatePatientRequest{}); })},
        {"POST /api/v1/patients/save", "false", "Le patient n'a pas été enregistré.",
         through<PatientRemoteDataSource>([](auto &s) { return s.save(SavePatientRequest{}); })},
        {"PUT /api/v1/patients/:id/archive", "false", "Le patient n'a pas été archivé.",
         through<PatientRemoteDataSource>([](auto &s) { return s.archive(7); })},
        {"POST /api/v1/patients/update-lifestyle", "false", "Le mode de vie n'a pas été enregistré.",
         through<PatientRemoteDataSource>([](auto &s) { return s.updatePatientLifestyle(UpdateLifestyleRequest{}); })},
        {"POST /api/v1/medicalComponents/create", "0", "L'antécédent n'a pas été ajouté.",
         through<MedicalComponentRemoteDataSource>([](auto &s) { return s.createMedicalComponent(MedicalComponent{}); })},
        {"PUT /api/v1/medicalComponents/update", "false", "L'antécédent n'a pas été modifié.",
         through<MedicalComponentRemoteDataSource>([](auto &s) { return s.updateMedicalComponent(MedicalComponent{}); })},
        {"DELETE /api/v1/medicalComponents/delete/:id", "false", "L'antécédent n'a pas été supprimé.",
         through<MedicalComponentRemoteDataSource>([](auto &s) { return s.deleteMedicalComponent(7); })},
        {"POST /api/v1/pregnancies/create", "0", "Le suivi de grossesse n'a pas été enregistré.",
         through<PregnancyRemoteDataSource>([](auto &s) { return s.createPregnancy(PregnancyForm{}); })},
        {"POST /api/v1/pregnancies/update", "0", "Le suivi de grossesse n'a pas été enregistré.",
         through<PregnancyRemoteDataSource>([](auto &s) { return s.updatePregnancy(PregnancyForm{}); })},
        {"POST /api/v1/todoTasks/create", "0", "La tâche n'a pas été créée\u00a0: le serveur n'a rien enregistré.",
         through<TodoTaskRemoteDataSource>([](auto &s) { return s.create(CreateTodoTaskRequest{}); })},
        {"DELETE /api/v1/todoTasks/delete/:id", "false", "Le serveur n'a supprimé aucune tâche.",
         through<TodoTaskRemoteDataSource>([](auto &s) { return s.remove(7); })},
        {"POST /api/v1/vaccineInjections/injection", "0", "L'injection n'a pas été enregistrée.",
         through<VaccinationRemoteDataSource>([](auto &s) { return s.saveInjection(injectionNumbered(0)); })},
        {"DELETE /api/v1/vaccineInjections/injection/:id", "false", "L'injection n'a pas été supprimée.",
         through<VaccinationRemoteDataSource>([](auto &s) { return s.deleteInjection(7); })},
        {"POST /api/v1/TrackingData/add-trackingdata", "0", "La donnée de suivi n'a pas pu être créée",
         through<TrackingDataRemoteDataSource>([](auto &s) { return s.addTrackingData(TrackingDataDefinition{}); })},
        {"DELETE /api/v1/trackingdata/trackingdata-value/:id", "false", "La donnée de suivi n'a pas été supprimée.",
         through<TrackingDataRemoteDataSource>([](auto &s) { return s.deleteTrackingValue(7); })},
        {"PUT /api/v1/medicalPrescriptions/line/:id/stop-treatment", "false", notSaved,
         through<MedicationPrescriptionRemoteDataSource>([](auto &s) { return s.stopTreatment(7); })},
        {"DELETE /api/v1/medicalPrescriptions/line/:id", "false", notSaved,
         through<MedicationPrescriptionRemoteDataSource>([](auto &s) { return s.deletePrescriptionLine(7); })},
        {"DELETE /api/v1/medicalPrescriptions/:id", "false", notSaved,
         through<MedicationPrescriptionRemoteDataSource>([](auto &s) { return s.deleteMedicationPrescription(7); })},
        {"POST /api/v1/consultations/create", "0", "Le serveur n'a pas enregistré la consultation.",
         through<ConsultationRemoteDataSource>([](auto &s) { return s.createConsultation(Consultation{}); })},
        {"PUT /api/v1/consultations/update", "0", "Le serveur n'a pas enregistré la consultation.",
         through<ConsultationRemoteDataSource>([](auto &s) { return s.updateConsultation(Consultation{}); })},
        {"DELETE /api/v1/externalDocuments/:id", "false", "Le serveur n'a pas supprimé le document.",
         through<ExternalDocumentRemoteDataSource>([](auto &s) { return s.deleteExternalDocument(7); })},
        {"DELETE /api/v1/dentalCares/:id", "false", "Le serveur n'a pas supprimé le document.",
         through<DentalCareRemoteDataSource>([](auto &s) { return s.deleteDentalCare(7); })},
        {"DELETE /api/v1/biologicalPrescriptions/delete/:id", "false", "Le serveur n'a pas supprimé le document.",
         through<BiologicalPrescriptionRemoteDataSource>([](auto &s) { return s.deletePrescription(7); })},
        {"DELETE /api/v1/imagingPrescriptions/delete/:id", "false", "Le serveur n'a pas supprimé le document.",
         through<ImagingPrescriptionRemoteDataSource>([](auto &s) { return s.deletePrescription(7); })},
        {"DELETE /api/v1/paramedicalPrescriptions/delete/:id", "false", "Le serveur n'a pas supprimé le document.",
         through<ParamedicalPrescriptionRemoteDataSource>([](auto &s) { return s.deletePrescription(7); })},
        {"POST /api/v1/biologicalPrescriptions/create", "0",
         "L'ordonnance biologique n'a pas été enregistrée.",
         through<BiologicalPrescriptionRemoteDataSource>(
             [](auto &s) { return s.createBiologicalPrescription(TextPrescription{}); })},
        {"POST /api/v1/ModelMedicalPrescriptions/create", "0", "Le serveur n'a pas enregistré le modèle.",
         through<MedicationTemplateRemoteDataSource>(
             [](auto &s) { return s.createMedicationTemplate(MedicationTemplate{}); })},
        {"POST /api/v1/invoices/create", "{\"invoiceId\": 0, \"hasDebt\": false}",
         "La facture n'a pas été créée\u00a0: le serveur n'a rien enregistré.",
         through<InvoiceRemoteDataSource>([](auto &s) { return s.createInvoice(Invoice{}); })},
        {"POST /api/v1/invoices/add-payment", "{\"invoiceId\": 0, \"hasDebt\": false}",
         "Le paiement n'a pas été enregistré\u00a0: le serveur n'a rien enregistré.",
         through<InvoiceRemoteDataSource>([](auto &s) { return s.addPayment(Payment{}); })},
        {"POST /api/v1/appointments", "0", "Le serveur n'a pas enregistré le rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.createAppointment(Appointment{}); })},
        {"PUT /api/v1/appointments", "false", "Le serveur n'a pas modifié le rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.updateAppointment(Appointment{}); })},
        {"DELETE /api/v1/appointments/:id", "false", "Le serveur n'a pas supprimé le rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.deleteAppointment(7); })},
        {"POST /api/v1/AppointmentTypes", "0", "Le serveur n'a pas enregistré le type de rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.createAppointmentType(AppointmentType{}); })},
        {"PUT /api/v1/AppointmentTypes", "false", "Le serveur n'a pas modifié le type de rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.updateAppointmentType(AppointmentType{}); })},
        {"DELETE /api/v1/AppointmentTypes/:id", "false", "Le serveur n'a pas supprimé le type de rendez-vous.",
         through<AppointmentRemoteDataSource>([](auto &s) { return s.deleteAppointmentType(7); })},
    };
    // The template writes of these three resources go through the same methods, with the resource
    // as an argument. Three writes for each add 9 rows to the 38 above, 47 in all.
    for (const QString &resource : {QStringLiteral("ModelBiologicalPrescriptions"),
                                   QStringLiteral("ModelImagingPrescriptions"),
                                   QStringLiteral("ModelParamedicalPrescriptions")}) {
        // The lambda captures resource by value. It runs long after this loop has ended, when a
        // reference to the loop's list would point at nothing.
        rows.append({templateRoute("POST", resource, "/create"), "0", "Le serveur n'a pas enregistré le modèle.",
                     through<TemplateRemoteDataSource>([resource](auto &s) {
                         return s.createPrescriptionTemplate(PrescriptionTemplate{}, resource);
                     })});
        // Update and delete answer with a flag, so their empty answer is "false" where the
        // creation has "0", and their reason tells the user that the template may be gone.
        rows.append({templateRoute("PUT", resource, "/update"), "false",
                     "Le modèle n'a pas été modifié\u00a0: il n'existe peut-être plus.",
                     through<TemplateRemoteDataSource>([resource](auto &s) {
                         return s.updatePrescriptionTemplate(7, QStringLiteral("Bilan"), {}, {}, resource);
                     })});
        rows.append({templateRoute("DELETE", resource, "/delete/:id"), "false",
                     "Le modèle n'a pas été supprimé\u00a0: il n'existe peut-être plus.",
                     through<TemplateRemoteDataSource>(
                         [resource](auto &s) { return s.deletePrescriptionTemplate(7, resource); })});
    }
    return rows;
}

// The declared writes without their row, and the rows that are no declared
// write; a literal segment matches only itself.
QStringList writeTableMismatches(const QList<const ApiRequest *> &writes, const QStringList &listed)
{
    // Each complaint is a line of its own and an empty list means that the two sides agree. The
    // caller prints the lines together, so one run shows every mismatch.
    QStringList wrong;
    for (const ApiRequest *write : writes)
        if (std::none_of(listed.begin(), listed.end(), [write](const QString &route) { return write->isRoute(route); }))
            wrong << QStringLiteral("declared, not in the table: ") + write->route();
    // The other direction: a row whose route was renamed or dropped from the declarations would
    // otherwise stay in the table and test a write that the client no longer declares.
    for (const QString &route : listed)
        if (std::none_of(writes.begin(), writes.end(),
                         [&route](const ApiRequest *write) { return write->isRoute(route); }))
            wrong << QStringLiteral("in the table, not a declared write: ") + route;
    // A set keeps one of each route, so 48 rows with one repeated give 47 and the sizes differ.
    // The two searches above can't see this, since both copies of a repeated row match the same
    // declaration.
    if (QSet<QString>(listed.begin(), listed.end()).size() != listed.size())
        wrong << QStringLiteral("a route listed twice");
    return wrong;
}

} // namespace

// Each test sets the server's answer for one route with fail(), runs the write of that row and
// reads the Outcome. The fixture is the only state the tests share, and it is replaced between
// them.
class TestWriteReplies : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinFixture> fixture;

private Q_SLOTS:
    // Qt Test calls this before every data row, not once per function, so each write starts on a
    // new server with no answer set and no request recorded.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The writes are sent as a signed-in doctor, so the answer a test reads is the one it set
        // and not a refusal for want of a session.
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }

    // Qt Test calls this after a failed test too. The old server is gone before init() builds the
    // next one; without it, both would exist for a moment, since make_unique runs before the
    // assignment frees the old one.
    void cleanup() { fixture.reset(); }

    // Every write the client declares has its row, and every row is a
    // declared write: a write added later fails here until it has its row,
    // and its row needs the stand-in to answer it.
    void everyDeclaredWriteIsInTheTable()
    {
        QStringList listed;
        for (const WriteRow &row : writeRows())
            listed << row.route;
        // The writes are the declarations of the program, not left empty.
        QVERIFY(testing::declaredWrites().size() >= 30);
        // Compares in both directions and looks for repeats. The message lists all the mismatches,
        // so a failure names the routes to add or remove.
        const QStringList wrong = writeTableMismatches(testing::declaredWrites(), listed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // A write declared later without its row is named, though a row with
        // a parameter where it has a literal is there.
        const ApiRequest added(Verb::del, "/api/v1/appointments/all", Returns::done);
        // Checked against this one write, the rows of the table are themselves reported as no
        // declared write. The filter drops those lines and leaves the one that matters, about the
        // added route.
        const QStringList named =
            writeTableMismatches({&added}, listed).filter(QStringLiteral("declared, not in the table"));
        QVERIFY2(named.size() == 1 && named.first().contains(QLatin1String("DELETE /api/v1/appointments/all")),
                 qPrintable(named.join(QLatin1Char('\n'))));
    }

    // Each write, answered with a data that says nothing was done, with no
    // data at all, and with a null one: none of them is a done write.
    void aWriteThatDidNothingIsAFailure_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shape");
        // Three shapes for each of the 47 rows make 141 cases, each tagged with its route and
        // shape so that a failure names both.
        const QList<WriteRow> rows = writeRows();
        for (int i = 0; i < rows.size(); ++i)
            for (const char *shape : {"nothing done", "data absent", "data null"})
                QTest::newRow(qPrintable(rows[i].route + QStringLiteral(", ") + QLatin1String(shape)))
                    << i << QString::fromLatin1(shape);
    }

    // Sets the answer, runs the write and expects a failure that is returned, with exactly the
    // row's reason. An exception counts as a test failure here, unlike in the test of a wrong type
    // below.
    void aWriteThatDidNothingIsAFailure()
    {
        QFETCH(int, row);
        QFETCH(QString, shape);
        const WriteRow write = writeRows().at(row);
        const auto [method, pattern] = testing::splitRoute(write.route);
        // The row's own text is parsed for "nothing done" and also for "data absent", where the
        // key is taken out again just below.
        Failure answer = doneNothing(shape == QLatin1String("data null") ? OrderedJson(nullptr)
                                                                         : OrderedJson::parse(write.nothingDone));
        // Removes the key itself. An absent data and a null one are two different replies in JSON,
        // and a reader may treat them differently, so each has its case.
        if (shape == QLatin1String("data absent"))
            answer.body->erase("data");
        fixture->server().fail(method, pattern, answer);
        Outcome outcome;
        try {
            outcome = write.write();
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("the write raised instead of failing: ") + QString::fromUtf8(error.what())));
        }
        QVERIFY2(!outcome.succeeded, "a reply that did nothing was taken as done");
        QVERIFY2(!outcome.messages.isEmpty() && !outcome.messages.join(QString()).trimmed().isEmpty(),
                 "the failure has no reason to show");
        QCOMPARE(outcome.messages, QStringList{write.reason});
        // The answer read was the stand-in's, for this route.
        QCOMPARE(fixture->server().requests().size(), 1);
        // Together with the count of one above, this shows that the write went out once with the
        // method of its row: no reload, no retry, and no failure decided before anything was sent.
        QCOMPARE(fixture->server().requests().first().method, method);
    }

    // A data of another type than the write's (a list where a flag, an
    // identifier or a record is expected) is no answer: an invalid reply,
    // raised as the strict readers raise or told by the guard that catches
    // it, never done and never "nothing done", which may be untrue.
    void aDataOfAnotherTypeIsAnInvalidReply_data()
    {
        QTest::addColumn<int>("row");
        const QList<WriteRow> rows = writeRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].route)) << i;
    }

    void aDataOfAnotherTypeIsAnInvalidReply()
    {
        QFETCH(int, row);
        const WriteRow write = writeRows().at(row);
        const auto [method, pattern] = testing::splitRoute(write.route);
        // A list holding true is neither a number, a flag nor an object, so it fits none of the
        // rows and one answer serves them all.
        fixture->server().fail(method, pattern, doneNothing(OrderedJson::parse("[true]")));
        Outcome outcome;
        try {
            outcome = write.write();
        } catch (const JsonError &invalid) {
            // Brings the two ways of telling it together: a source that lets the JsonError out and
            // one that turns it into a failed result are held to the same checks below. An
            // exception of another type still escapes and fails the test.
            outcome.messages = {invalid.text()};
        }
        QVERIFY2(!outcome.succeeded, "a reply of another shape was taken as done");
        // Looks for the sentence inside the text instead of comparing the whole, because the
        // message may say more about what was wrong.
        QVERIFY2(outcome.messages.join(QLatin1Char(' ')).contains(QStringLiteral("Réponse du serveur invalide")),
                 qPrintable(outcome.messages.join(QLatin1Char('\n'))));
    }

    // A refusal that brings no words of its own is told with the write's
    // reason, never as an empty toast.
    void aRefusalWithoutWordsIsToldWithTheReason_data()
    {
        QTest::addColumn<int>("row");
        const QList<WriteRow> rows = writeRows();
        // Keeps the patient routes other than the creation: save, archive and update-lifestyle.
        // The index i is the one in the full table, since the test looks it up there.
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].route.contains(QLatin1String("/api/v1/patients/")) && rows[i].route != "POST /api/v1/patients/create")
                QTest::newRow(qPrintable(rows[i].route)) << i;
    }

    void aRefusalWithoutWordsIsToldWithTheReason()
    {
        QFETCH(int, row);
        const WriteRow write = writeRows().at(row);
        const auto [method, pattern] = testing::splitRoute(write.route);
        // A refusal in the usual envelope, but with an empty list of messages and no data. The
        // client has nothing to quote, so the reason must come from the write itself.
        fixture->server().fail(method, pattern,
                               Failure{.body = OrderedJson::parse(R"({"succeeded": false, "messages": [], "code": 400})")});
        const Outcome outcome = write.write();
        QVERIFY(!outcome.succeeded);
        QCOMPARE(outcome.messages, QStringList{write.reason});
    }

    // 0 and -1 both name no record: an update is held to it as a creation is.
    void anIdentifierOfNoneIsAFailure_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("reason");
        // The routes are written exactly as in the table. The test splits them for the server and
        // also picks the source to call from their text.
        const QString injection = QStringLiteral("POST /api/v1/vaccineInjections/injection");
        QTest::newRow("injection update 0") << injection << "0" << "L'injection n'a pas été enregistrée.";
        // A check for zero alone would take -1 for the identifier of a saved record.
        QTest::newRow("injection update -1") << injection << "-1" << "L'injection n'a pas été enregistrée.";
        const QString antecedent = QStringLiteral("POST /api/v1/medicalComponents/create");
        QTest::newRow("antecedent -1") << antecedent << "-1" << "L'antécédent n'a pas été ajouté.";
    }

    void anIdentifierOfNoneIsAFailure()
    {
        QFETCH(QString, route);
        QFETCH(QString, data);
        QFETCH(QString, reason);
        const auto [method, pattern] = testing::splitRoute(route);
        fixture->server().fail(method, pattern,
                               doneNothing(OrderedJson::parse(data.toStdString())));
        Outcome outcome;
        // Only the injection and antecedent routes appear in the data, so anything without
        // "vaccine" is the antecedent. A row for a third route would need a branch of its own.
        if (route.contains(QLatin1String("vaccine"))) {
            VaccinationRemoteDataSource source;
            // 12 makes this an update of an existing injection. An answer of 0 must not pass on
            // the ground that the caller already knows the identifier.
            outcome = outcomeOf(await(ready(source).saveInjection(injectionNumbered(12))));
        } else {
            MedicalComponentRemoteDataSource source;
            outcome = outcomeOf(await(ready(source).createMedicalComponent(MedicalComponent{})));
        }
        QVERIFY(!outcome.succeeded);
        QCOMPARE(outcome.messages, QStringList{reason});
    }
};

// The test class is declared in this .cpp, so the moc file has to be included here, after the
// class, for its slots to be found and its meta-object to link.
QTEST_MAIN(TestWriteReplies)
#include "tst_write_replies.moc"

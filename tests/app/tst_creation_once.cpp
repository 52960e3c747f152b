// A time-out never makes two. Every creation route the stand-in serves is
// listed here: driven the way its form drives it, with the first answer held
// past the client's time-out, then pressed again, through the same form or
// one closed and opened again for the same (for a use case called with its
// request, the same request built anew); exactly one record may come of it.
// A creation route added to the stand-in that this table does not list fails
// the first test.
#include "administration/appointmenttypes/AppointmentTypesAdminState.h"
#include "agenda/AppointmentCreation.h"
#include "consultations/ConsultationState.h"
#include "frame/state/RootStates.h"
#include "administration/users/RegisterUserUseCase.h"
#include "frame/auth/CreateMedicalOfficeWithOwner.h"
#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "invoicing/InvoiceUseCases.h"
#include "patients/antecedents/AntecedentUseCases.h"
#include "patients/creation/PatientCreationState.h"
#include "patients/pregnancy/PregnancyUseCases.h"
#include "patients/record/TodoTaskUseCases.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/vaccination/VaccinationUseCases.h"
#include "prescriptions/medication/MedicationUseCases.h"
#include "prescriptions/documents/TextPrescriptionState.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "standin/ConsultationStore.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "standin/VaccinationStore.h"
#include "tests/support/StandinFixture.h"

#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

using namespace standin;

namespace {

// Flattens the differing ApiResult<T> types into one shape, so rows that create patients, payments
// or templates can share one closure type and one set of checks. The created data itself is
// dropped; the tests judge by success, by messages and by the requests the server recorded.
struct Outcome
{
    bool succeeded = false;
    // Kept apart from succeeded because the tests need to tell a time-out from an ordinary
    // failure: both leave succeeded false, but the first press must also set this.
    bool unanswered = false;
    QStringList messages;
};

template<typename T>
Outcome of(const ApiResult<T> &result)
{
    // Positional initialisation: the order must follow the fields of Outcome. Swapping the two
    // booleans would still compile and would turn the checks around.
    return {result.succeeded, result.unanswered, result.messages};
}

// One press of a form's button. What the form holds lives in the closure;
// what the session keeps of an unanswered creation does not.
using Press = std::function<Outcome()>;

// One creation route and the way to drive it. Calling openForm prepares the content, and calling
// the Press it returns sends it. Two openings with the same `another` must describe the same
// record, or the reopened case would compare two different creations.
struct CreationRow
{
    // Used twice: compared as a whole with the server's route list, and split into method and
    // pattern to hold the answer and count the requests. A spelling that differs from the server's
    // breaks both.
    QString route; // "METHOD pattern", as the stand-in lists it
    // Opens the form for the same record each time, or, `another`, for one
    // that differs in what the user wrote.
    std::function<Press(StandinServer &, bool another)> openForm;
    // Whether openForm makes the state a form holds; a use case called with
    // its request is not a form, and opening it again only builds the same
    // request anew (its screen's own test closes and opens the form).
    bool holdsAForm = false;
};

// A woman of the practice who is not followed for a pregnancy.
int patientWithoutPregnancy(StandinServer &server)
{
    // Reads the server's store directly instead of going through the client, so the lookup adds no
    // request to those recorded. The first match in store order wins.
    for (const StoredPatient &p : server.practice().part<PatientStore>().patients)
        if (p.gender == QLatin1String("female") && !p.isPregnant)
            return p.id;
    // No match gives 0, which the pregnancy row also uses for "not chosen yet": it would search
    // again at its next opening.
    return 0;
}

// UseCase is named by the caller and Params is deduced. The closure owns a copy of the request, so
// pressing twice calls the use case with the same content, while the use case itself is looked up
// at each press and not when the form opens.
template<typename UseCase, typename Params>
Press through(Params params)
{
    return [params] { return of(await(serviceLocator().get<UseCase>().call(params))); };
}

// Builds the request shared by the three text template rows. The title is what separates one
// record from another within a kind; model and prescription stay the same, so a match that ignored
// the title would confuse the two.
CreatePrescriptionTemplateParams textTemplate(DocumentType kind, const QString &title)
{
    CreatePrescriptionTemplateParams params;
    params.title = title;
    params.model = QStringLiteral("Bilan");
    params.prescription = QStringLiteral("<p>Contenu du modèle</p>");
    params.documentType = kind;
    return params;
}

// Builds the whole table afresh at each call, in a fixed order, so an index taken from one call
// names the same row in the next. Anything a row's closure remembers starts over with a new table.
// In each row `another` changes at least one field and leaves the rest alike, to make a mistaken
// match as tempting as possible.
QList<CreationRow> creationRows()
{
    return {
        {QStringLiteral("POST /api/v1/patients/create"),
         [](StandinServer &, bool another) {
             // Shared ownership because std::function needs a closure it can copy. The state lives
             // as long as some copy of the Press does, so dropping the Press closes the form.
             auto state = std::make_shared<PatientCreationState>();
             state->startNew(QStringLiteral("nadia ouazzani"));
             state->patient.birthday = QStringLiteral("14/07/1979");
             // Name and birthday stay equal in both variants; the phone number alone makes this a
             // different patient to create.
             if (another)
                 state->patient.phone = QStringLiteral("0612345678");
             return [state] { return of(await(state->create())); };
         },
         true},
        {QStringLiteral("POST /api/v1/invoices/create"),
         [](StandinServer &, bool another) {
             Invoice invoice;
             invoice.patientId = 1;
             // Taken when the form opens, so an invoice built anew after the time-out carries a
             // later moment than the first. The reopened case can pass only if the two are still
             // recognised as the same creation.
             invoice.issueDate = invoice.dueDate = QDateTime::currentDateTime();
             ServiceProvision act;
             act.rate = another ? 35000 : 28000;
             invoice.serviceProvisions = {act};
             return [invoice] { return of(await(invoicereadback::createInvoiceOnce(invoice))); };
         }},
        {QStringLiteral("POST /api/v1/invoices/add-payment"),
         [](StandinServer &server, bool another) {
             InvoiceListItem item;
             // Picks the first invoice with more than 5000 remaining, which leaves room for either
             // payment amount below. The search runs at every opening, on the store as it stands
             // then.
             for (const StoredInvoice &invoice : server.practice().part<InvoiceStore>().invoices)
                 if (invoice.remaining() > 5000) {
                     item.id = invoice.id;
                     item.patientId = invoice.patientId;
                     // The list item holds the amount divided by 100: 12050 remaining becomes
                     // 120.5. Converting to double first keeps the fraction.
                     item.remainingAmount = double(invoice.remaining()) / 100;
                     break;
                 }
             Payment payment;
             payment.invoiceId = item.id;
             payment.amount = another ? 3000 : 4000;
             payment.paymentDate = QDateTime::currentDateTime();
             return [item, payment] { return of(await(invoicereadback::addPaymentOnce(item, payment))); };
         }},
        {QStringLiteral("POST /api/v1/appointments"),
         [](StandinServer &, bool another) {
             Appointment appointment = Appointment::blank();
             // A fixed slot: 1800 seconds after 10:00 ends it at 10:30. Both variants share slot,
             // patient, practitioner and type, so the description alone must be enough to tell
             // them apart.
             appointment.startDate = QDateTime(QDate(2026, 3, 12), QTime(10, 0));
             appointment.endDate = appointment.startDate.addSecs(1800);
             appointment.patientId = 3;
             appointment.practitionerId = 2;
             appointment.appointmentTypeId = 1;
             appointment.description = another ? QStringLiteral("Vaccin") : QStringLiteral("Contrôle");
             return [appointment] { return of(await(appointmentcreation::create(appointment))); };
         }},
        {QStringLiteral("POST /api/v1/consultations/create"),
         [](StandinServer &, bool another) {
             // A page opened for the patient: a consultation of its own,
             // the one the session's state holds.
             auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
             consultation->patientId = 1;
             consultation->subject = QStringLiteral("Angine");
             consultation->examination =
                 another ? QStringLiteral("Toux depuis une semaine") : QStringLiteral("Odynophagie depuis hier");
             return [consultation] {
                 // The state belongs to the session and outlives the Press; the closure owns just
                 // the consultation. Reopening therefore brings a new Consultation object with
                 // equal content to the same state.
                 ConsultationState &state = RootStates::get<ConsultationState>();
                 // Must come before save, and is repeated at each press, so that what is saved is
                 // this form's consultation and not one the shared state held before.
                 state.retarget(consultation);
                 return of(await(state.save()));
             };
         },
         true},
        {QStringLiteral("POST /api/v1/biologicalPrescriptions/create"),
         [](StandinServer &server, bool another) {
             // Needs at least one consultation in the fixture's data, since first() may not be
             // called on an empty list. The prescription is attached to that consultation in both
             // variants.
             const int consultationId = server.practice().part<ConsultationStore>().consultations.first().id;
             auto state = std::make_shared<BiologyPrescriptionState>();
             state->load(std::nullopt, consultationId);
             // Set after load, so that loading cannot replace the text the user is meant to have
             // written.
             state->text = another ? QStringLiteral("<p>TSH</p>") : QStringLiteral("<p>Ferritinémie</p>");
             return [state] { return of(await(state->save())); };
         },
         true},
        {QStringLiteral("POST /api/v1/vaccineInjections/injection"),
         [](StandinServer &server, bool another) {
             VaccineInjection injection;
             // Borrows a patient who already has an injection, which requires the store not to be
             // empty. Patient and vaccine are the same in both variants; the lot number makes the
             // difference.
             injection.patientId = server.practice().part<VaccinationStore>().injections.first().patientId;
             injection.vaccineId = 3;
             injection.lotNumber = another ? QStringLiteral("LOT-5120") : QStringLiteral("LOT-4471");
             return through<CreateVaccineInjectionUseCase>(CreateVaccineInjectionParams{injection});
         }},
        {QStringLiteral("POST /api/v1/medicalComponents/create"),
         [](StandinServer &, bool another) {
             MedicalComponent antecedent;
             antecedent.patientId = 1;
             antecedent.medicalComponentCategoryId = 1;
             antecedent.description = another ? QStringLiteral("Asthme d'effort") : QStringLiteral("Rhinite saisonnière");
             return through<CreateMedicalComponentUseCase>(CreateMedicalComponentParams{antecedent});
         }},
        {QStringLiteral("POST /api/v1/todoTasks/create"),
         [](StandinServer &, bool another) {
             CreateTodoTaskRequest task;
             task.patientId = 1;
             task.notes = another ? QStringLiteral("Envoyer le courrier") : QStringLiteral("Rappeler pour le bilan");
             return through<CreateTodoTaskUseCase>(CreateTodoTaskParams{task});
         }},
        {QStringLiteral("POST /api/v1/TrackingData/add-trackingdata"),
         [](StandinServer &, bool another) {
             TrackingDataDefinition definition;
             definition.description = another ? QStringLiteral("Tour de hanches") : QStringLiteral("Périmètre abdominal");
             // The value 88 is the same in both variants, so the definition's description has to
             // tell the two creations apart.
             return through<AddTrackingDataUseCase>(AddTrackingDataParams{definition, QStringLiteral("88")});
         }},
        {QStringLiteral("POST /api/v1/pregnancies/create"),
         // The same woman each time the form opens, followed since or not.
         [chosen = 0](StandinServer &server, bool another) mutable {
             // Chosen once and remembered in the closure. Once the first creation is stored she
             // may count as pregnant, and a new search would then return the next woman, making
             // the reopened form a request for someone else.
             if (!chosen)
                 chosen = patientWithoutPregnancy(server);
             PregnancyForm form = PregnancyForm::blank(chosen, QDateTime::currentDateTime());
             // Sixty days back for the usual form, forty-five for the other: same woman, different
             // pregnancy data.
             form.lastPeriodDate = QDate::currentDate().addDays(another ? -45 : -60);
             return through<CreatePregnancyUseCase>(CreatePregnancyParams{form});
         }},
        {QStringLiteral("POST /api/v1/ModelMedicalPrescriptions/create"),
         [](StandinServer &, bool another) {
             const ApiResult<PrescriptionTemplates> found =
                 await(serviceLocator().get<SearchMedicationTemplatesUseCase>().call(QStringLiteral("angine")));
             // Search and fetch both run while the form opens, before any press, and their results
             // are dereferenced at once, so the fixture must hold a template that "angine" finds.
             // The copy keeps the fetched content and changes its model name.
             MedicationTemplate made =
                 *await(serviceLocator().get<GetMedicationTemplateUseCase>().call(found.data->first().id)).data;
             made.model = another ? QStringLiteral("Angine du matin") : QStringLiteral("Angine du soir");
             return through<CreateMedicationTemplateUseCase>(made);
         }},
        {QStringLiteral("POST /api/v1/ModelBiologicalPrescriptions/create"),
         [](StandinServer &, bool another) {
             // The same use case serves this row and the next two; the document type is what must
             // lead to the route named in the row. A mismatch would leave the count for that route
             // at zero.
             return through<CreatePrescriptionTemplateUseCase>(textTemplate(
                 DocumentType::biologicalPrescription, another ? QStringLiteral("Bilan hépatique") : QStringLiteral("Bilan lipidique")));
         }},
        {QStringLiteral("POST /api/v1/ModelImagingPrescriptions/create"),
         [](StandinServer &, bool another) {
             return through<CreatePrescriptionTemplateUseCase>(textTemplate(
                 DocumentType::imagingPrescription, another ? QStringLiteral("Radio du poignet") : QStringLiteral("Radio du genou")));
         }},
        {QStringLiteral("POST /api/v1/ModelParamedicalPrescriptions/create"),
         [](StandinServer &, bool another) {
             return through<CreatePrescriptionTemplateUseCase>(
                 textTemplate(DocumentType::paramedicalPrescription,
                              another ? QStringLiteral("Kinésithérapie du genou") : QStringLiteral("Kinésithérapie du dos")));
         }},
        {QStringLiteral("POST /api/v1/AppointmentTypes"),
         [](StandinServer &, bool another) {
             auto state = std::make_shared<AppointmentTypesAdminState>();
             AppointmentType type;
             type.name = another ? QStringLiteral("Bilan semestriel") : QStringLiteral("Bilan annuel");
             type.duration = 45;
             type.color = QStringLiteral("#3366CC");
             // The type is captured beside the state, so pressing again passes the same values to
             // the same state object.
             return [state, type] { return of(await(state->create(type))); };
         },
         true},
        {QStringLiteral("POST /api/v1/accounts/register"),
         [](StandinServer &, bool another) {
             UserAccount account;
             // User name and email change together, while last name, first name and role stay the
             // same: a namesake must still get an account of their own.
             account.userName = another ? QStringLiteral("r.sqalli2") : QStringLiteral("r.sqalli");
             account.password = QStringLiteral("secret123");
             account.email = another ? QStringLiteral("rim.sqalli@cabinet-atlas.ma") : QStringLiteral("r.sqalli@cabinet-atlas.ma");
             account.lastName = QStringLiteral("SQALLI");
             account.firstName = QStringLiteral("Rim");
             account.roleId = 3;
             return through<RegisterUserUseCase>(RegisterUserParams{account});
         }},
        {QStringLiteral("POST /api/v1/medicalOffices/create"),
         [](StandinServer &, bool another) {
             MedicalOfficeRegistration registration = MedicalOfficeRegistration::forSignUp();
             registration.name = another ? QStringLiteral("Cabinet des Acacias") : QStringLiteral("Cabinet des Tilleuls");
             registration.address = QStringLiteral("12 rue des Tilleuls");
             registration.city = QStringLiteral("Rabat");
             registration.phoneNumber = QStringLiteral("0537000000");
             // The owner is written through registration.user without creating it here, so
             // forSignUp has to supply one.
             registration.user->firstName = QStringLiteral("Nadia");
             registration.user->lastName = QStringLiteral("Berrada");
             registration.user->email = another ? QStringLiteral("n.berrada@example.org") : QStringLiteral("nadia@example.org");
             registration.user->password = QStringLiteral("secret123");
             registration.user->userName = another ? QStringLiteral("n.berrada") : QStringLiteral("nadia.berrada");
             registration.user->specialization = QStringLiteral("Généraliste");
             return through<CreateMedicalOfficeWithOwner>(registration);
         }},
    };
}

// POST routes that make no new record: reads sent as writes, saves of one
// that exists.
const QStringList postsThatCreateNothing = {
    QStringLiteral("POST /api/v1/accounts/login"),
    QStringLiteral("POST /api/v1/consultations/search-documents"),
    QStringLiteral("POST /api/v1/consultations/document/:id/generate-pdf"),
    QStringLiteral("POST /api/v1/medicalPrescriptions/:id/generate-pdf"),
    QStringLiteral("POST /api/v1/invoices/get-invoices"),
    QStringLiteral("POST /api/v1/invoices/generate-invoice-file"),
    QStringLiteral("POST /api/v1/invoices/generate-health-care-file"),
    QStringLiteral("POST /api/v1/appointments/medical-office/interval"),
    QStringLiteral("POST /api/v1/AssistantAi/chat"),
    QStringLiteral("POST /api/v1/AssistantAi/generate-document"),
    QStringLiteral("POST /api/v1/AssistantAi/analyse-external-document"),
    QStringLiteral("POST /api/v1/AudioTranscriptions/transcribe"),
    QStringLiteral("POST /api/v1/patients/save"),
    QStringLiteral("POST /api/v1/patients/update-lifestyle"),
    QStringLiteral("POST /api/v1/pregnancies/update"),
};

} // namespace

// Runs each row of the table through two scenarios, after checking that the table is complete. In
// both, the server holds the first answer until the client gives up; then either a different
// creation must go out as a second request, or the same one must succeed without one.
class TestCreationOnce : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinFixture> fixture;

    // Counts the requests the server recorded for one method and path. This count, and not the
    // client's word, is how the tests know whether a creation was sent again.
    int sentTo(const QByteArray &method, const QString &path)
    {
        // The route itself: "/api/v1/appointments" is not the reading at
        // "/api/v1/appointments/medical-office/interval".
        int count = 0;
        // Each comparison adds 0 or 1. A pattern with a placeholder such as ":id" can never equal
        // a real path, so for those the selection made by requestsTo is accepted as it is.
        for (const RecordedRequest &request : fixture->server().requestsTo(path))
            count += request.method == method && (path.contains(QLatin1Char(':')) || request.rawPath == path.toUtf8());
        return count;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The expected counts of 1
    // and 2 rely on it: a server kept from the previous row would bring its requests and records
    // along.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup() { fixture.reset(); }

    void everyCreationRouteIsListed()
    {
        // Starts from the routes declared harmless and adds the table's own, so a POST route has
        // to be placed in one of the two lists.
        QStringList listed = postsThatCreateNothing;
        for (const CreationRow &row : creationRows())
            listed << row.route;
        // The filter lets through routes that begin with "POST ", so a creation served under
        // another method would not be noticed here.
        const QStringList wrong = testing::routeTableMismatches(
            fixture->server().routeList(), listed, [](const QString &route) { return route.startsWith(QLatin1String("POST ")); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Another creation after a time-out, of the same kind for the same, is
    // its own record: it is sent, and never takes the unanswered one in its
    // place, whether that one arrived or not.
    void anotherCreationAfterATimeOutIsSentAsItsOwn_data()
    {
        // Passes an index instead of the row, which holds closures. The test builds the table
        // again and picks the same position.
        QTest::addColumn<int>("row");
        const QList<CreationRow> rows = creationRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].route)) << i;
    }
    void anotherCreationAfterATimeOutIsSentAsItsOwn()
    {
        QFETCH(int, row);
        // Copied out of the temporary list, which is gone after this statement. Both openings must
        // go through this one copy, because the pregnancy row remembers its patient inside it.
        const CreationRow creation = creationRows().at(row);
        const auto [method, pattern] = testing::splitRoute(creation.route);
        // Shortened before anything is sent, so the held answer runs out quickly. Requests a row
        // makes while opening its form are under the same short limits.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        Failure late;
        late.held = true;
        // Holds one answer and no more; if the second were held too, the second creation would
        // time out as well and could not succeed.
        late.times = 1;
        fixture->server().fail(method, pattern, late);
        // Opened and pressed in one expression, so the form is gone when the statement ends.
        // Whatever is remembered of the unanswered creation has to live outside it.
        const Outcome first = creation.openForm(fixture->server(), false)();
        QVERIFY2(first.unanswered, qPrintable(first.messages.join(QLatin1Char('|'))));
        QCOMPARE(sentTo(method, pattern), 1);

        const Outcome second = creation.openForm(fixture->server(), true)();
        QVERIFY2(second.succeeded, qPrintable(second.messages.join(QLatin1Char('|'))));
        // Success alone would not prove enough: with the count still at 1, the second creation
        // would have been given the first one's record.
        QCOMPARE(sentTo(method, pattern), 2);
        // "plus tôt" means "earlier": the user must not be told that this new record had already
        // been made.
        QVERIFY2(!second.messages.join(QLatin1Char('|')).contains(QStringLiteral("plus tôt")),
                 qPrintable(second.messages.join(QLatin1Char('|'))));
        // Let go after the checks, so the first creation stays unanswered for the client during
        // the whole second press.
        fixture->server().releaseHeld();
    }

    void aTimedOutCreationPressedAgainMakesOne_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("reopened");
        const QList<CreationRow> rows = creationRows();
        for (int i = 0; i < rows.size(); ++i) {
            QTest::newRow(qPrintable(rows[i].route + QStringLiteral(", same form"))) << i << false;
            // holdsAForm changes the wording of the case name and nothing else; both kinds of row
            // are opened a second time in the same way.
            QTest::newRow(qPrintable(rows[i].route
                                     + (rows[i].holdsAForm ? QStringLiteral(", form closed and opened again")
                                                           : QStringLiteral(", the same request built anew"))))
                << i << true;
        }
    }
    void aTimedOutCreationPressedAgainMakesOne()
    {
        QFETCH(int, row);
        QFETCH(bool, reopened);
        const CreationRow creation = creationRows().at(row);
        const auto [method, pattern] = testing::splitRoute(creation.route);
        // The first one is stored, but its answer is held past the client's time-out.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        Failure late;
        late.held = true;
        late.times = 1;
        fixture->server().fail(method, pattern, late);
        // Opened but not yet pressed. The Press is kept in a variable so that the same form can be
        // pressed a second time.
        Press press = creation.openForm(fixture->server(), false);

        const Outcome first = press();
        QVERIFY(!first.succeeded);
        QVERIFY2(first.unanswered, qPrintable(first.messages.join(QLatin1Char('|'))));
        // The user must be warned that the record may already have been saved; a plain failure
        // message would invite typing it in again.
        QVERIFY2(first.messages.join(QLatin1Char('|')).contains(QStringLiteral("peut-être déjà été enregistré")),
                 qPrintable(first.messages.join(QLatin1Char('|'))));
        // Still one request after the time-out, so the client did not quietly resend the creation
        // by itself.
        QCOMPARE(sentTo(method, pattern), 1);
        QCOMPARE(first.messages.size(), 1);

        if (reopened) {
            // Emptied first on purpose: in a single assignment the new form would be built while
            // the old one still existed, which is not what closing and opening again means.
            press = {};
            press = creation.openForm(fixture->server(), false);
        }
        const Outcome second = press();
        // Together with the count below, this says that the second press reported success for the
        // record already stored, without sending the creation again.
        QVERIFY2(second.succeeded, qPrintable(second.messages.join(QLatin1Char('|'))));
        // Every creation the stand-in handles stores a record: one request, one record.
        QCOMPARE(sentTo(method, pattern), 1);
        fixture->server().releaseHeld();
    }
};

// Supplies a main with a QCoreApplication, so the tests have an event loop but need no display.
// The moc include that follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCreationOnce)
#include "tst_creation_once.moc"

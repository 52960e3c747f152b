// A time-out never makes two. Every creation route the stand-in serves is
// listed here: driven the way its form drives it, with the first answer held
// past the client's time-out, then pressed again through the same form's
// memory; exactly one record may come of it. A creation route added to the
// stand-in that this table does not list fails the first test.
#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "invoicing/InvoiceUseCases.h"
#include "patients/creation/PatientCreationState.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

using namespace standin;

namespace {

struct Outcome
{
    bool succeeded = false;
    bool unanswered = false;
    QStringList messages;
};

template<typename T>
Outcome of(const ApiResult<T> &result)
{
    return {result.succeeded, result.unanswered, result.messages};
}

// One press of a form's button; the form's memory lives in the closure.
using Press = std::function<Outcome()>;

struct CreationRow
{
    QString route; // "METHOD pattern", as the stand-in lists it
    std::function<Press()> openForm;
};

QList<CreationRow> creationRows()
{
    return {
        {QStringLiteral("POST /api/v1/patients/create"),
         [] {
             auto state = std::make_shared<PatientCreationState>();
             state->startNew(QStringLiteral("nadia ouazzani"));
             state->patient.birthday = QStringLiteral("14/07/1979");
             return [state] { return of(await(state->create())); };
         }},
        {QStringLiteral("POST /api/v1/invoices/create"),
         [] {
             creation::Unanswered<Invoice> memory;
             Invoice invoice;
             invoice.patientId = 1;
             invoice.issueDate = invoice.dueDate = QDateTime::currentDateTime();
             ServiceProvision act;
             act.rate = 28000;
             invoice.serviceProvisions = {act};
             return [memory, invoice] {
                 creation::Steps<Invoice, InvoiceCreationResult> steps;
                 steps.findArrived = [](Invoice sent) { return invoicereadback::findInvoice(std::move(sent)); };
                 steps.create = [](Invoice sent) { return serviceLocator().get<CreateInvoice>().call(std::move(sent)); };
                 steps.wording = invoicereadback::invoiceWording();
                 return of(await(creation::createOnce(memory, invoice, std::move(steps))));
             };
         }},
    };
}

// Creations read back by their own screens, each held there by a time-out
// test driven through the screen (a consultation with what it carries, a
// payment against an invoice, an appointment from the calendar or a patient, a
// biology prescription of a saved consultation).
const QStringList heldByTheirScreens = {
    QStringLiteral("POST /api/v1/appointments"),
    QStringLiteral("POST /api/v1/consultations/create"),
    QStringLiteral("POST /api/v1/invoices/add-payment"),
    QStringLiteral("POST /api/v1/biologicalPrescriptions/create"),
};

// Creations not yet read back before a second press.
const QStringList notYetReadBack = {
    QStringLiteral("POST /api/v1/medicalOffices/create"),
    QStringLiteral("POST /api/v1/accounts/register"),
    QStringLiteral("POST /api/v1/medicalComponents/create"),
    QStringLiteral("POST /api/v1/pregnancies/create"),
    QStringLiteral("POST /api/v1/todoTasks/create"),
    QStringLiteral("POST /api/v1/vaccineInjections/injection"),
    QStringLiteral("POST /api/v1/TrackingData/add-trackingdata"),
    QStringLiteral("POST /api/v1/ModelMedicalPrescriptions/create"),
    QStringLiteral("POST /api/v1/ModelBiologicalPrescriptions/create"),
    QStringLiteral("POST /api/v1/ModelImagingPrescriptions/create"),
    QStringLiteral("POST /api/v1/ModelParamedicalPrescriptions/create"),
    QStringLiteral("POST /api/v1/AppointmentTypes"),
};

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

class TestCreationOnce : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinFixture> fixture;

    int sentTo(const QByteArray &method, const QString &path)
    {
        int count = 0;
        for (const RecordedRequest &request : fixture->server().requestsTo(path))
            count += request.method == method;
        return count;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup() { fixture.reset(); }

    void everyCreationRouteIsListed()
    {
        QStringList listed = heldByTheirScreens + notYetReadBack + postsThatCreateNothing;
        for (const CreationRow &row : creationRows())
            listed << row.route;
        const QStringList wrong = testing::routeTableMismatches(
            fixture->server().routeList(), listed, [](const QString &route) { return route.startsWith(QLatin1String("POST ")); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void aTimedOutCreationPressedAgainMakesOne_data()
    {
        QTest::addColumn<int>("row");
        const QList<CreationRow> rows = creationRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].route)) << i;
    }
    void aTimedOutCreationPressedAgainMakesOne()
    {
        QFETCH(int, row);
        const CreationRow creation = creationRows().at(row);
        const auto [method, pattern] = testing::splitRoute(creation.route);
        // The first one is stored, but its answer is held past the client's time-out.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs, testing::silenceTimeoutMs, testing::silenceTimeoutMs);
        Failure late;
        late.held = true;
        late.times = 1;
        fixture->server().fail(method, pattern, late);
        const Press press = creation.openForm();

        const Outcome first = press();
        QVERIFY(!first.succeeded);
        QVERIFY2(first.unanswered, qPrintable(first.messages.join(QLatin1Char('|'))));
        QVERIFY2(first.messages.join(QLatin1Char('|')).contains(QStringLiteral("peut-être déjà été enregistré")),
                 qPrintable(first.messages.join(QLatin1Char('|'))));
        QCOMPARE(sentTo(method, pattern), 1);

        const Outcome second = press();
        QVERIFY2(second.succeeded, qPrintable(second.messages.join(QLatin1Char('|'))));
        // Every creation the stand-in handles stores a record: one request, one record.
        QCOMPARE(sentTo(method, pattern), 1);
        fixture->server().releaseHeld();
    }
};

QTEST_GUILESS_MAIN(TestCreationOnce)
#include "tst_creation_once.moc"

// The invoicing requests against the stand-in back-end.
#include "frame/services/ServiceLocator.h"
#include "invoicing/InvoiceUseCases.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

// The use case is fetched by its type at each call, so no test carries a reference from one
// fixture to the next.
template<typename T>
T &use()
{
    return serviceLocator().get<T>();
}

// Builds on the default form because it already has one line and one payment; first() on an empty
// list would be invalid. Amounts are in dirhams and fromForm converts them, so a rate of 150 is
// sent as 15000. A paid value of 0 still leaves one payment in the invoice, with a zero amount.
Invoice invoiceFor(int patientId, double rate, double paid)
{
    InvoiceForm form = InvoiceForm::defaultForm();
    form.patientId = patientId;
    form.lines.first().rate = DhAmount{rate, false};
    form.payments.first().amount = DhAmount{paid, false};
    return Invoice::fromForm(form);
}

} // namespace

// Tests call the real use cases, then look at both ends: the result given to the caller, and the
// requests and records held by the server. Since the fixture is rebuilt around each test and each
// data row, a test may change the store or prepare failures without undoing them.
class TestInvoiceServices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;

    StandinServer &server() { return fixture->server(); }
    // This is the server's own store, in the same process. Reading or changing it sends no
    // request, so it does not disturb the recorded ones.
    InvoiceStore &invoices() { return server().practice().part<InvoiceStore>(); }
    int patientId() { return server().practice().part<PatientStore>().active().first()->id; }
    // A patient who owes nothing yet.
    int unbilledPatient()
    {
        // A test that expects no debt after a fully paid invoice needs a patient with no earlier
        // debt, since patientHasDebt() looks at the patient and not at one invoice.
        for (const StoredPatient *p : server().practice().part<PatientStore>().active())
            if (!invoices().patientHasDebt(p->id))
                return p->id;
        // qFatal ends the whole run and does not return, so no value is needed after it.
        qFatal("every seeded patient owes something");
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. Signing in must come before any use
    // case is called, as the requests are expected to carry a bearer token.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("secretariat"));
    }
    void cleanup() { fixture.reset(); }

    void theSeededPracticeHasItsInvoices()
    {
        QVERIFY(invoices().invoices.size() >= 140);
        int busiest = 0;
        QSet<int> statuses;
        for (const StoredInvoice &invoice : invoices().invoices) {
            // The comparison adds 1 for a match and 0 otherwise.
            busiest += invoice.patientId == invoices().busiestPatientId();
            statuses.insert(invoice.status());
        }
        // The paging test relies on this count: it expects a full second page of ten, which needs
        // at least 20 invoices for this patient.
        QVERIFY(busiest >= 25);
        // The set drops duplicates, so a size of 7 means that seven different statuses occur in
        // the seeded data.
        QCOMPARE(statuses.size(), 7);
    }

    void aCreationSendsTheInvoiceAndReadsTheDebt()
    {
        const int before = int(invoices().invoices.size());
        // Paying 100 out of 150 leaves 50 owed, so the reply must report a debt whatever the
        // patient owed before.
        const ApiResult<InvoiceCreationResult> result = await(use<CreateInvoice>().call(invoiceFor(patientId(), 150, 100)));
        QVERIFY(result.succeeded);
        QVERIFY(result.data && result.data->hasDebt);
        QCOMPARE(invoices().invoices.size(), before + 1);
        const RecordedRequest sent = server().requestsTo(QStringLiteral("/api/v1/invoices/create")).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QVERIFY(sent.header("authorization")->startsWith("Bearer "));
        // Amounts travel as whole centimes: 150 dirhams become 15000 and the 100 paid become
        // 10000.
        QCOMPARE(sent.json()["serviceProvisions"][0]["rate"].get<int>(), 15000);
        QCOMPARE(sent.json()["payments"][0]["amount"].get<int>(), 10000);
        QVERIFY(sent.json()["payments"][0]["invoiceId"].is_null());
    }

    void aCreationAnswered201IsACreation()
    {
        // Changes the status the server answers a creation with. The use case must take 201 as a
        // success too and still read the body.
        invoices().createStatus = 201;
        const int before = int(invoices().invoices.size());
        const ApiResult<InvoiceCreationResult> result =
            await(use<CreateInvoice>().call(invoiceFor(unbilledPatient(), 150, 150)));
        QVERIFY(result.succeeded);
        QVERIFY(result.data && !result.data->hasDebt);
        QCOMPARE(invoices().invoices.size(), before + 1);
    }

    void paymentsAboveTheTotalAreRefusedWithoutARequest()
    {
        // Forgets what was recorded up to here, so that the check for no request covers only the
        // call below.
        server().clearRequests();
        // One centime too much, 15001 against 15000, is enough for a refusal. The use case decides
        // this itself, before sending.
        const ApiResult<InvoiceCreationResult> result = await(use<CreateInvoice>().call(invoiceFor(patientId(), 150, 150.01)));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{CreateInvoice::overpaidMessage});
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/invoices")).isEmpty());
        QVERIFY(await(use<CreateInvoice>().call(invoiceFor(patientId(), 150, 150))).succeeded); // equal totals pass
    }

    void creationFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Kind 0 is a refusal by the server, whose text must reach the caller unchanged. For the
        // other two kinds an empty cell means that the wording is free, but there must be some.
        QTest::newRow("refused") << 0 << "Patient introuvable.";
        QTest::newRow("status 500") << 1 << "";
        QTest::newRow("malformed body") << 2 << "";
    }
    void creationFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Nothing is paid, so the overpayment check cannot stop the call before it reaches the
        // server.
        Invoice invoice = invoiceFor(patientId(), 150, 0);
        if (kind == 0)
            invoice.patientId = 99999;
        if (kind == 1)
            server().fail("POST", QStringLiteral("/api/v1/invoices/create"), Failure{500});
        if (kind == 2) {
            Failure f;
            // Only the body is spoilt here, so the failure has to be noticed while reading the
            // reply.
            f.malformedBody = true;
            server().fail("POST", QStringLiteral("/api/v1/invoices/create"), f);
        }
        const ApiResult<InvoiceCreationResult> result = await(use<CreateInvoice>().call(invoice));
        QVERIFY(!result.succeeded);
        // Each kind of failure ends in a result with exactly one message, not in an exception.
        QCOMPARE(result.messages.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(result.messages.first(), message);
        else
            QVERIFY(!result.messages.first().isEmpty());
    }

    void thePatientPageAlwaysAsksForTen()
    {
        const int id = invoices().busiestPatientId();
        // A size of 25 is passed, but the path below must still end in size/10: the use case
        // ignores the requested size.
        const PagedApiResult<InvoiceListItem> page = await(use<GetPatientInvoices>().call(id, 2, 25));
        QCOMPARE(server().requests().last().rawPath,
                 QByteArray("/api/v1/invoices/patient/%1/page/2/size/10").replace("%1", QByteArray::number(id)));
        QVERIFY(page.succeeded);
        QCOMPARE(page.currentPage, 2);
        QCOMPARE(page.data.size(), 10);
        // A successful page still carries one message, an empty one. Callers must look at
        // succeeded, not at whether the list has entries.
        QCOMPARE(page.messages, QStringList{QString()});
        for (const InvoiceListItem &item : page.data)
            QCOMPARE(item.patientId, id);
    }

    void aFailedInvoicesPageIsTheFallbackPage()
    {
        server().fail("POST", QStringLiteral("/api/v1/invoices/get-invoices"), Failure{500});
        // The failure does not raise. The page keeps the requested number and size and reports one
        // page in total with no records, so page 3 of 1 is possible, and both navigation flags
        // stay false.
        const PagedApiResult<InvoiceListItem> page = await(use<GetInvoices>().call(3, 10, std::nullopt));
        QVERIFY(!page.succeeded);
        QCOMPARE(page.currentPage, 3);
        QCOMPARE(page.totalPages, 1);
        QCOMPARE(page.totalCount, 0);
        QCOMPARE(page.pageSize, 10);
        QVERIFY(page.data.isEmpty());
        QCOMPARE(page.messages.size(), 1);
        QVERIFY(!page.messages.first().isEmpty());
        QVERIFY(!page.hasNextPage && !page.hasPreviousPage);
        QVERIFY(server().requests().last().json()["filterInvoice"].is_null());
    }

    void aFailedPatientPageRaises()
    {
        // The parts starting with a colon stand for any value, so this pattern covers the call for
        // patient 1, page 1.
        server().fail("GET", QStringLiteral("/api/v1/invoices/patient/:id/page/:page/size/:size"), Failure{500});
        // Unlike GetInvoices, this use case raises AppError when the server fails, so its callers
        // must catch it.
        QVERIFY_THROWS_EXCEPTION(AppError, await(use<GetPatientInvoices>().call(1, 1, 10)));
    }

    void theFilterSelectsByInclusiveDatesAndStatuses()
    {
        // Taking a real invoice as the sample ensures at least one match. Index 20 exists because
        // the seeded practice has 140 invoices or more.
        const StoredInvoice &sample = invoices().invoices[20];
        const QString day = sample.dueDate.date().toString(QStringLiteral("dd/MM/yyyy"));
        InvoiceFilter filter;
        // Both ends are the same day, so if either end were excluded the page would be empty.
        filter.startDate = day;
        filter.endDate = day;
        filter.paymentStatuses = {PaymentStatus(sample.status())};
        // The size of 100 is meant to bring all matches in one page; the count below holds only
        // while there are no more than that.
        const PagedApiResult<InvoiceListItem> page = await(use<GetInvoices>().call(1, 100, filter));
        const Json sent = server().requests().last().json();
        QCOMPARE(sent["pageNumber"].get<int>(), 1);
        QCOMPARE(sent["pageSize"].get<int>(), 100);
        QCOMPARE(QString::fromStdString(sent["filterInvoice"]["startDate"].get<std::string>()),
                 sample.dueDate.date().toString(QStringLiteral("yyyy-MM-dd")));
        int expected = 0;
        // Counts the matches straight from the store, by due date and status, as a result
        // independent of the server's own filtering. Each match adds 1.
        for (const StoredInvoice &invoice : invoices().invoices)
            expected += invoice.dueDate.date() == sample.dueDate.date() && invoice.status() == sample.status();
        QCOMPARE(page.data.size(), expected);
        QVERIFY(expected >= 1);
        for (const InvoiceListItem &item : page.data) {
            QCOMPARE(item.dueDate, day);
            QCOMPARE(int(item.paymentStatus), sample.status());
        }
    }

    void aCareSheetAsksForItsInsurer()
    {
        const ApiResult<CareSheetFile> file = await(use<GenerateCareSheetFile>().call(5, HealthCareType::CNSS));
        QVERIFY(file.succeeded);
        // The body as sent, keys in their order.
        QCOMPARE(QString::fromUtf8(server().requests().last().body), QStringLiteral(R"({"invoiceId":5,"healthCareType":1})"));
        QCOMPARE(file.data->healthCareType, HealthCareType::CNSS);
        // The file arrives as base64 text, which is plain ASCII, so toLatin1() loses nothing. Once
        // decoded it must start with the PDF signature.
        QVERIFY(QByteArray::fromBase64(file.data->fileContent.toLatin1()).startsWith("%PDF-"));

        server().fail("POST", QStringLiteral("/api/v1/invoices/generate-health-care-file"), Failure{500});
        // A server failure comes back as a failed result with one message, whereas
        // GenerateInvoiceFile raises in the same case.
        const ApiResult<CareSheetFile> failed = await(use<GenerateCareSheetFile>().call(5, HealthCareType::CNOPS));
        QVERIFY(!failed.succeeded);
        QCOMPARE(failed.messages.size(), 1);
    }

    void anInvoiceFileReadsItsDataOrRaises()
    {
        const ApiResult<InvoiceFile> file = await(use<GenerateInvoiceFile>().call(5));
        QVERIFY(file.succeeded);
        // The invoice number is padded to six digits: 5 gives 000005.
        QCOMPARE(file.data->fileName, QStringLiteral("facture_000005.pdf"));
        QCOMPARE(server().requests().last().json()["invoiceId"].get<int>(), 5);
        server().fail("POST", QStringLiteral("/api/v1/invoices/generate-invoice-file"), Failure{500});
        QVERIFY_THROWS_EXCEPTION(AppError, await(use<GenerateInvoiceFile>().call(5)));
    }

    void aPaymentUpdatesTheInvoice()
    {
        // Points into the server's own list, so the status read after the payment is the updated
        // one. It must not be used once that list has been replaced or resized.
        StoredInvoice *owed = nullptr;
        for (StoredInvoice &invoice : invoices().invoices)
            if (invoice.status() == 6 && invoice.remaining() > 100) {
                owed = &invoice;
                break;
            }
        QVERIFY(owed);
        Payment payment;
        payment.paymentDate = QDateTime::currentDateTime();
        // Pays exactly what is left, copied from the store without conversion, so the status must
        // go from 6 to 1.
        payment.amount = owed->remaining();
        payment.paymentMethod = ValidPaymentMethod::CreditCard;
        payment.invoiceId = owed->id;
        const ApiResult<PaymentResult> result = await(use<AddPayment>().call(payment));
        QVERIFY(result.succeeded);
        QCOMPARE(owed->status(), 1);
        QCOMPARE(server().requests().last().json()["paymentMethod"].get<int>(), 1);

        Failure refusal;
        // A refusal described in the body, with succeeded set to false. Its message must reach the
        // caller as it stands.
        refusal.body = OrderedJson::parse(R"({"succeeded": false, "messages": ["Facture clôturée."], "data": null})");
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), refusal);
        const ApiResult<PaymentResult> refused = await(use<AddPayment>().call(payment));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.messages, QStringList{QStringLiteral("Facture clôturée.")});
        // Removes the prepared refusal first, so that the 500 is the only failure set for this
        // path.
        server().clearFailures();
        server().fail("POST", QStringLiteral("/api/v1/invoices/add-payment"), Failure{500});
        QVERIFY(!await(use<AddPayment>().call(payment)).succeeded);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceServices)
#include "tst_invoice_services.moc"

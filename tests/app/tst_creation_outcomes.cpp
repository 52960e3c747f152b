// Every creation a user may press again tells a missing answer from a
// refusal: only the first leaves its outcome unknown, and the form reads
// back before it sends anything more. A creation added to this table that
// drops the mark on its way up fails here.
#include "agenda/AppointmentUseCases.h"
#include "consultations/ConsultationUseCases.h"
#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "invoicing/InvoiceUseCases.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

namespace {

struct Outcome
{
    bool succeeded = true;
    bool unanswered = false;
};

template<typename T>
Outcome of(const ApiResult<T> &result)
{
    return {result.succeeded, result.unanswered};
}

// Sends the creation through its use case, as its screen does.
Outcome create(const QString &what)
{
    if (what == QLatin1String("consultation")) {
        Consultation consultation = Consultation::withDefaults();
        consultation.patientId = 1;
        return of(await(serviceLocator().get<CreateConsultationUseCase>().call({consultation})));
    }
    if (what == QLatin1String("invoice")) {
        Invoice invoice;
        invoice.patientId = 1;
        invoice.issueDate = invoice.dueDate = QDateTime::currentDateTime();
        return of(await(serviceLocator().get<CreateInvoice>().call(invoice)));
    }
    if (what == QLatin1String("payment")) {
        Payment payment;
        payment.paymentDate = QDateTime::currentDateTime();
        payment.amount = 1000;
        payment.invoiceId = 1;
        return of(await(serviceLocator().get<AddPayment>().call(payment)));
    }
    Appointment appointment = Appointment::blank();
    appointment.patientId = 1;
    appointment.practitionerId = 2;
    return of(await(serviceLocator().get<CreateAppointment>().call({appointment})));
}

} // namespace

class TestCreationOutcomes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMissingAnswerIsMarkedAndARefusalIsNot_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("listening");
        const QList<QPair<QString, QString>> creations = {
            {QStringLiteral("consultation"), QStringLiteral("/api/v1/consultations/create")},
            {QStringLiteral("invoice"), QStringLiteral("/api/v1/invoices/create")},
            {QStringLiteral("payment"), QStringLiteral("/api/v1/invoices/add-payment")},
            {QStringLiteral("appointment"), QStringLiteral("/api/v1/appointments")},
        };
        for (const auto &[what, route] : creations) {
            QTest::newRow(qPrintable(what + QStringLiteral(", nobody listening"))) << what << route << false;
            QTest::newRow(qPrintable(what + QStringLiteral(", refused"))) << what << route << true;
        }
    }
    void aMissingAnswerIsMarkedAndARefusalIsNot()
    {
        QFETCH(QString, what);
        QFETCH(QString, route);
        QFETCH(bool, listening);
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        fixture.server().fail("POST", route, Failure{400});
        // A port of this machine where nothing listens: the connection is refused at once.
        if (!listening)
            ApiSettings::overrideBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        const Outcome outcome = create(what);
        QVERIFY(!outcome.succeeded);
        QCOMPARE(outcome.unanswered, !listening);
        QCOMPARE(fixture.server().requestsTo(route).size(), listening ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestCreationOutcomes)
#include "tst_creation_outcomes.moc"

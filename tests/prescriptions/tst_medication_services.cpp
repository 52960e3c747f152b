// The medication requests against the stand-in back-end, checked as received.
#include "frame/services/ServiceLocator.h"
#include "prescriptions/medication/MedicationPrescriptionUseCases.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

class TestMedicationServices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;

    template<typename UseCase>
    UseCase &use()
    {
        return serviceLocator().get<UseCase>();
    }
    MedicationStore &medications() { return fixture->server().practice().part<MedicationStore>(); }
    const RecordedRequest &lastRequest() { return fixture->server().requests().last(); }
    void fail(const QByteArray &method, const QString &pattern, Failure failure)
    {
        fixture->server().fail(method, pattern, std::move(failure));
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup() { fixture.reset(); }

    void aSavedPrescriptionIsReadBackByItsId()
    {
        // The one a seeded consultation holds, as the history shows it.
        const StoredConsultation &held = fixture->server().practice().part<ConsultationStore>().consultations.first();
        const qint64 id = held.body["medicalPrescriptions"][0]["id"].get<qint64>();
        const ApiResult<PrescriptionSummary> read = await(use<GetMedicationPrescriptionUseCase>().call(id));
        QVERIFY2(read.succeeded, qPrintable(read.joinedMessages()));
        QCOMPARE(lastRequest().method, QByteArray("GET"));
        QCOMPARE(lastRequest().rawPath, QByteArray("/api/v1/medicalPrescriptions/") + QByteArray::number(id));
        QVERIFY(lastRequest().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        QCOMPARE(read.data->id, id);
        QCOMPARE(read.data->lines.size(), 1);
        QCOMPARE(read.data->lines[0].medicationName, QStringLiteral("METFORMINE 850 mg, comprimé pelliculé"));
        QCOMPARE(read.data->adviceLines[0].advice, QStringLiteral("Prendre au milieu des repas."));
    }

    void aPrescriptionReplyIsJudgedByItsStatusFirst_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // the reply's JSON, for a 200
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("message");
        // A 204 has no body: its failure must not become a reader error.
        QTest::newRow("204 without body") << 204 << QString() << false << QString();
        QTest::newRow("element without id")
            << 200
            << R"({"success": true, "data": {"title": "x", "longTermIllness": false, "chronic": false,
                  "renewable": 0, "lines": [], "adviceLines": []}})"
            << true << QString();
        QTest::newRow("missing 404") << 404 << QString() << true << QString();
    }
    void aPrescriptionReplyIsJudgedByItsStatusFirst()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, raises);
        QFETCH(QString, message);
        Failure failure;
        if (body.isEmpty())
            failure.status = status;
        else
            failure.body = OrderedJson::parse(body.toStdString());
        fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/:id"), failure);
        if (raises) {
            QVERIFY_THROWS_EXCEPTION(AppError, await(use<GetMedicationPrescriptionUseCase>().call(5)));
            return;
        }
        const ApiResult<PrescriptionSummary> read = await(use<GetMedicationPrescriptionUseCase>().call(5));
        QVERIFY(!read.succeeded);
        QCOMPARE(read.messages, QStringList{message});
        QVERIFY(!read.data);
    }
};

QTEST_GUILESS_MAIN(TestMedicationServices)
#include "tst_medication_services.moc"

#include "frame/state/RootStates.h"
#include "patients/record/PatientAdministrativeFormState.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

using namespace standin;

class TestRecordAdminState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    int patientId = 0;

    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }
    PatientAdministrativeFormState &form() { return RootStates::get<PatientAdministrativeFormState>(); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        await(record().loadPatient(patientId));
    }
    void cleanup() { fixture.reset(); }

    void theCopyNeverTouchesTheRecord()
    {
        const QString name = record().patient.lastName;
        form().copyFromRecord();
        form().patient.lastName = QStringLiteral("AUTRE");
        // The nested lifestyle is edited too: a copy that shared this inner part with the record
        // would still pass the check on the last name.
        form().patient.lifestyle.note = QStringLiteral("modifié");
        QCOMPARE(record().patient.lastName, name);
        QVERIFY(record().patient.lifestyle.note != QStringLiteral("modifié"));
    }

    void anInvalidFormSendsNothing()
    {
        form().copyFromRecord();
        // Returning false makes save() stop before any request, so the 500 expected below is the
        // form's own result and not an answer of the server.
        form().formKey = {[] { return false; }, {}};
        const ApiResult<bool> result = await(form().save());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le formulaire n'est pas valide")});
        QCOMPARE(result.statusCode, 500);
        QCOMPARE(result.data, std::optional<bool>(false));
        QVERIFY(!form().isLoading());
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).isEmpty());
    }

    void aSuccessfulSaveReachesTheRecordOnlyWhileTheTabIsShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("tab shown") << true;
        QTest::newRow("tab left") << false;
    }
    void aSuccessfulSaveReachesTheRecordOnlyWhileTheTabIsShown()
    {
        QFETCH(bool, shown);
        const QString before = record().patient.lastName;
        const bool pregnant = record().patient.isPregnant;
        // Only the address of this local is used, as the identity of the shown tab.
        int tab = 0;
        form().copyFromRecord();
        form().setShownTab(&tab);
        if (!shown)
            form().clearShownTab(&tab);
        form().patient.lastName = QStringLiteral("BENANI");
        const ApiResult<bool> result = await(form().save());
        QVERIFY(result.succeeded);
        QCOMPARE(record().patient.lastName, shown ? QStringLiteral("BENANI") : before);
        QCOMPARE(record().patient.isPregnant, pregnant);
    }

    void aTransportFailureIsAFailureWithItsText()
    {
        fixture->server().fail("POST", QStringLiteral("/api/v1/patients/save"), Failure{.malformedBody = true});
        form().copyFromRecord();
        int tab = 0;
        // The tab is shown, so the unchanged name below comes from the failure and not from a tab
        // that was left.
        form().setShownTab(&tab);
        const QString before = record().patient.lastName;
        form().patient.lastName = QStringLiteral("BENANI");
        const ApiResult<bool> result = await(form().save());
        QVERIFY(!result.succeeded);
        QVERIFY(!result.messages.isEmpty());
        QCOMPARE(record().patient.lastName, before);
        QVERIFY(!form().isLoading());
    }
};

QTEST_GUILESS_MAIN(TestRecordAdminState)
#include "tst_record_admin_state.moc"

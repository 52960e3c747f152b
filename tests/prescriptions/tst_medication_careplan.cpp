// The medication prescription dialog where the doctor opens it: the care plan
// of a consultation page, against the stand-in.
#include "consultations/ConsultationState.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LoadingButton.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "standin/ConsultationStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace standin;

class TestMedicationCarePlan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    ConsultationStore &store() { return fixture->server().practice().part<ConsultationStore>(); }

    InProgressConsultation *openSaved()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        const int patientId = store().consultations.first().body["patientId"].get<int>();
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
        [&] { QTRY_VERIFY(!RootStates::get<PatientRecordState>().isLoading()); }();
        const ApiResult<Consultation> read = await(fetchConsultationById(store().consultations.first().id));
        QWidget *panel = app->root->findChild<PatientRecordPage *>()->panelHost()->currentView();
        (void)RootStates::get<PatientRecordState>().openConsultation(
            consultationSeed(std::make_shared<Consultation>(*read.data)), panel, false);
        [&] { QTRY_VERIFY(app->root->findChild<InProgressConsultation *>()); }();
        return app->root->findChild<InProgressConsultation *>();
    }
    MedicationPrescriptionDialog *dialogOf(InProgressConsultation *page)
    {
        return qobject_cast<MedicationPrescriptionDialog *>(page->consultationBody()->editor());
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup()
    {
        app.reset();
        fixture.reset();
    }

    void aNewPrescriptionIsAddedOnceAndTheNextOpeningStartsEmpty()
    {
        InProgressConsultation *page = openSaved();
        QVERIFY(page);
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        const QString first = QString::fromStdString(page->consultation()->medicalPrescriptions.first()->toJson().dump());
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo médicale")), Qt::LeftButton);
        QTRY_VERIFY(dialogOf(page));
        MedicationPrescriptionDialog *dialog = dialogOf(page);
        QVERIFY(dialog->lineWidgets().isEmpty());
        QTest::mouseClick(dialog->adviceField(), Qt::LeftButton);
        QTest::keyClicks(dialog->adviceField()->findChild<QPlainTextEdit *>("adviceEditor"),
                         QStringLiteral("Repos trois jours"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogOf(page));
        QCOMPARE(page->consultation()->medicalPrescriptions.size(), 2);
        QCOMPARE(page->consultation()->medicalPrescriptions.last()->advicePrescriptionLines.first().advice,
                 QStringLiteral("Repos trois jours"));

        // Opened again, it starts a new prescription: "Valider" would not add the last one twice.
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo médicale")), Qt::LeftButton);
        QTRY_VERIFY(dialogOf(page));
        QCOMPARE(RootStates::get<MedicationPrescriptionState>().prescription().advicePrescriptionLines.first().advice,
                 QString());
        testing::onNextModal([](QWidget *modal) {
            if (auto *button = modal->findChild<QPushButton *>("confirmButton"))
                button->click();
        });
        QTest::mouseClick(dialogOf(page)->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogOf(page));
        QCOMPARE(page->consultation()->medicalPrescriptions.size(), 2);
        QCOMPARE(QString::fromStdString(page->consultation()->medicalPrescriptions.first()->toJson().dump()), first);
    }
};

QTEST_MAIN(TestMedicationCarePlan)
#include "tst_medication_careplan.moc"

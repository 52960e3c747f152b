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
#include "prescriptions/letters/LetterTitlePicker.h"
#include "prescriptions/letters/MedicalLetterDialog.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationSearchField.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/SuggestionList.h"
#include "standin/ConsultationStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace standin;

class TestMedicationCarePlan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Declared after the fixture, so that default destruction also takes the window down first.
    std::unique_ptr<testing::AppWindow> app;

    // The reference points into the fixture's server and ends with it.
    ConsultationStore &store() { return fixture->server().practice().part<ConsultationStore>(); }

    // Returns the page found in the window, or null when it did not appear in time, so callers
    // check it with QVERIFY before use.
    InProgressConsultation *openSaved(QSize size = {1280, 800})
    {
        app = std::make_unique<testing::AppWindow>(size);
        const int patientId = store().consultations.first().body["patientId"].get<int>();
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
        // QTRY_VERIFY leaves by a plain return, which a function returning a pointer cannot
        // compile; the lambda takes that return. A failed wait is recorded, but the code after it
        // still runs.
        [&] { QTRY_VERIFY(!RootStates::get<PatientRecordState>().isLoading()); }();
        // Read through the client like any other consultation, so the page holds its own object
        // and not the stored body.
        const ApiResult<Consultation> read = await(fetchConsultationById(store().consultations.first().id));
        QWidget *panel = app->root->findChild<PatientRecordPage *>()->panelHost()->currentView();
        (void)RootStates::get<PatientRecordState>().openConsultation(
            consultationSeed(std::make_shared<Consultation>(*read.data)), panel, false);
        [&] { QTRY_VERIFY(app->root->findChild<InProgressConsultation *>()); }();
        return app->root->findChild<InProgressConsultation *>();
    }
    // Null when the body shows no editor or one of another type, so the tests poll it for both the
    // opening and the closing of the dialog.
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
        // The widgets go while the server they may still be asking is alive.
        app.reset();
        fixture.reset();
    }

    // One validation takes the consultation from one prescription to two; a second opening that is
    // cancelled leaves it at two.
    void aNewPrescriptionIsAddedOnceAndTheNextOpeningStartsEmpty()
    {
        InProgressConsultation *page = openSaved();
        QVERIFY(page);
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        // Kept as text to compare at the end: neither the new prescription nor the cancelled one
        // may touch the saved one.
        const QString first = QString::fromStdString(page->consultation()->medicalPrescriptions.first()->toJson().dump());
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo médicale")), Qt::LeftButton);
        QTRY_VERIFY(dialogOf(page));
        MedicationPrescriptionDialog *dialog = dialogOf(page);
        QVERIFY(dialog->lineWidgets().isEmpty());
        QTest::mouseClick(dialog->adviceField(), Qt::LeftButton);
        QTest::keyClicks(dialog->adviceField()->findChild<QPlainTextEdit *>("adviceEditor"),
                         QStringLiteral("Repos trois jours"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // The editor leaving the page marks the end of the validation; the consultation is read
        // after that.
        QTRY_VERIFY(!dialogOf(page));
        QCOMPARE(page->consultation()->medicalPrescriptions.size(), 2);
        QCOMPARE(page->consultation()->medicalPrescriptions.last()->advicePrescriptionLines.first().advice,
                 QStringLiteral("Repos trois jours"));

        // Opened again, it starts a new prescription: "Valider" would not add the last one twice.
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo médicale")), Qt::LeftButton);
        QTRY_VERIFY(dialogOf(page));
        // The state is shared between openings, so the former advice would show up here. Even an
        // empty prescription holds one advice line, with an empty text.
        QCOMPARE(RootStates::get<MedicationPrescriptionState>().prescription().advicePrescriptionLines.first().advice,
                 QString());
        // Registered before the click, because a modal question can keep the click from returning
        // until it is answered.
        testing::onNextModal([](QWidget *modal) {
            if (auto *button = modal->findChild<QPushButton *>("confirmButton"))
                button->click();
        });
        QTest::mouseClick(dialogOf(page)->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogOf(page));
        QCOMPARE(page->consultation()->medicalPrescriptions.size(), 2);
        QCOMPARE(QString::fromStdString(page->consultation()->medicalPrescriptions.first()->toJson().dump()), first);
    }

    // The first two windows differ in height alone, the third is larger both ways.
    void theLineEditorShowsWholeInTheSideColumn_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1280x900") << QSize(1280, 900);
        QTest::newRow("1600x970") << QSize(1600, 970);
    }
    // The side column is narrower than the window, so the room left to an open line is measured at
    // several window sizes.
    void theLineEditorShowsWholeInTheSideColumn()
    {
        QFETCH(QSize, window);
        InProgressConsultation *page = openSaved(window);
        QVERIFY(page);
        QTest::mouseClick(page->consultationBody()->carePlan()->newDocumentButton(QStringLiteral("Ordo médicale")),
                          Qt::LeftButton);
        QTRY_VERIFY(dialogOf(page));
        MedicationPrescriptionDialog *dialog = dialogOf(page);
        // A medication searched and picked as the doctor does, then its posology typed.
        QTest::mouseClick(dialog->searchField()->editor(), Qt::LeftButton);
        QTest::keyClicks(dialog->searchField()->editor(), QStringLiteral("amox"));
        QWidget *suggestion = nullptr;
        // The lambda keeps the first medicine row it meets and skips rows of other kinds, such as
        // templates. Rows are read once the list is open, and the poll repeats until one is there.
        QTRY_VERIFY([&] {
            if (!dialog->searchField()->isListOpen())
                return false;
            for (QWidget *row : dialog->searchField()->suggestions()->rows())
                if (row->objectName() == QStringLiteral("medicationSuggestion"))
                    return bool(suggestion = row);
            return false;
        }());
        QTest::mouseClick(suggestion, Qt::LeftButton);
        MedicationLineEditor *editor = nullptr;
        // The inner parentheses mark a deliberate assignment; the poll ends with the editor
        // stored.
        QTRY_VERIFY((editor = dialog->findChild<MedicationLineEditor *>()));
        QLineEdit *posology = editor->posologyField()->editor();
        QTest::mouseClick(posology, Qt::LeftButton);
        QTest::keyClicks(posology, QStringLiteral("1 cp matin et soir"));
        QTRY_VERIFY(editor->isVisible());
        // The lines' box holds the whole open editor: posology, boxes,
        // duration and "Enregistrer" are there at once, not a sliver at a time.
        QScrollArea *lines = dialog->scrollArea();
        // The viewport is measured rather than the scroll area, whose frame takes some of the
        // height. It is retried because the layout settles after the line opens.
        QTRY_VERIFY2(lines->viewport()->height() >= editor->height(),
                     qPrintable(QStringLiteral("%1 px box for a %2 px editor").arg(lines->viewport()->height()).arg(editor->height())));
        QTRY_VERIFY2(layoutcheck::faults(dialog).isEmpty(), qPrintable(layoutcheck::faults(dialog).join('\n')));
    }

    // Uses the same page body as the prescription tests, with a letter as its editor.
    void theLetterSuggestionsShowUpTo300()
    {
        InProgressConsultation *page = openSaved({1280, 800});
        QVERIFY(page);
        QTest::mouseClick(page->consultationBody()->carePlan()->newDocumentButton(QStringLiteral("Courrier")),
                          Qt::LeftButton);
        MedicalLetterDialog *letter = nullptr;
        QTRY_VERIFY((letter = qobject_cast<MedicalLetterDialog *>(page->consultationBody()->editor())));
        QTest::mouseClick(letter->titlePicker()->header(), Qt::LeftButton);
        QTRY_VERIFY(letter->titlePicker()->isExpanded());
        auto *panel = letter->titlePicker()->findChild<QScrollArea *>(QStringLiteral("letterSuggestionPanel"));
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // As tall as the five suggestions, up to 300; beyond that it scrolls.
        QWidget *content = panel->widget();
        // Content that wraps gets its height from the width available, other content from its size
        // hint. It is computed anew at each call, since the width can change while the picker
        // unfolds.
        const auto needed = [&] {
            return content->hasHeightForWidth() ? content->heightForWidth(panel->viewport()->width())
                                                : content->sizeHint().height();
        };
        // One pixel of tolerance: content of 420 needs a panel of at least 299, content of 180 at
        // least 179.
        QTRY_VERIFY2(panel->height() >= qMin(300, needed()) - 1,
                     qPrintable(QStringLiteral("%1 px of %2").arg(panel->height()).arg(needed())));
        // With the check above, taller content leaves the panel at 299 or 300.
        QVERIFY(panel->height() <= 300);
        // What does not fit must be reachable by scrolling.
        if (needed() > 300)
            QVERIFY(panel->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY2(layoutcheck::faults(letter).isEmpty(), qPrintable(layoutcheck::faults(letter).join('\n')));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included below it.
QTEST_MAIN(TestMedicationCarePlan)
#include "tst_medication_careplan.moc"

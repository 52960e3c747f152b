// A doctor's morning through the composed application, against the stand-in,
// driven as a person drives it: typed, clicked, saved, found again, reopened.
#include "app/Composition.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/history/ConsultationCard.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/auth/LoginPage.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/list/PatientsTable.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValueField.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationSearchField.h"
#include "standin/ConsultationStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace standin;

namespace {

// Types at wherever the cursor stands and clears nothing first, so a caller that needs an exact
// value must start from an empty field.
void typeInto(QWidget *editor, const QString &text)
{
    editor->setFocus();
    testing::typeFrench(editor, text);
}

// An HtmlEditor wraps its text widget, so focus, cursor and keys all go to the inner textEdit().
// The cursor moves to the end first so that text already there stays in front of the typed text.
void typeAtEnd(HtmlEditor *editor, const QString &text)
{
    editor->textEdit()->setFocus();
    editor->textEdit()->moveCursor(QTextCursor::End);
    testing::typeFrench(editor->textEdit(), text);
}

// Every text view of `in` shows its whole document, or can scroll to it.
QStringList cutTextViews(QWidget *in)
{
    QStringList cut;
    // findChildren searches the whole subtree but leaves out `in` itself.
    for (QTextEdit *view : in->findChildren<QTextEdit *>()) {
        // A hidden view may not have been laid out yet, so its height would say nothing about what
        // a reader sees.
        if (!view->isVisible())
            continue;
        // The cast drops the fraction: a document 57.6 px high counts as 57, and a viewport of 57
        // px passes.
        const int documentHeight = int(view->document()->documentLayout()->documentSize().height());
        // Both halves are needed. A range above 0 with the bar switched off gives the reader no
        // scroll bar, and a maximum of 0 means there is nowhere to scroll.
        const bool scrolls = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                             && view->verticalScrollBar()->maximum() > 0;
        // With a viewport of 40 px, a document of 57 px and no scrolling, the entry reads "name:
        // 40 px shown of 57". An empty list means that nothing is cut.
        if (view->viewport()->height() < documentHeight && !scrolls)
            cut << QStringLiteral("%1: %2 px shown of %3").arg(view->objectName()).arg(view->viewport()->height()).arg(documentHeight);
    }
    return cut;
}

} // namespace

class TestWorkingDay : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that, members being destroyed in reverse order, the window
    // would go first here too, as it does in cleanup().
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }
    // Usable only once a PatientRecordPage is in the window, since findChild's result is
    // dereferenced directly. The view is looked up on each call, so a QTRY macro polling it
    // notices when one panel replaces another.
    QWidget *currentPanel() { return app->root->findChild<PatientRecordPage *>()->panelHost()->currentView(); }

private Q_SLOTS:
    // QTest runs this before each test function and cleanup() after it. The window is not built
    // here: the test creates it once the router has been reset.
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void aDoctorsConsultationFromSignInToReopening()
    {
        // The size is fixed because text wraps to the width it gets, and cutTextViews() compares
        // heights that depend on that wrapping.
        app = std::make_unique<testing::AppWindow>(QSize(1400, 900));

        // Sign in as the doctor, with the keyboard.
        appRouter().go(QStringLiteral("/login"));
        auto *login = qobject_cast<LoginPage *>(app->root->currentPage());
        QVERIFY(login);
        typeInto(login->userNameField()->findChild<QLineEdit *>(), QStringLiteral("dr.elamrani"));
        typeInto(login->passwordField()->findChild<QLineEdit *>(), QStringLiteral("Atlas-Docteur-2026"));
        // Return in the password field submits the form, so the sign-in button is never clicked.
        QTest::keyClick(login->passwordField()->findChild<QLineEdit *>(), Qt::Key_Return);
        // The QTRY macros keep the event loop running while they retry, which lets replies arrive;
        // a plain QCOMPARE here would look too early.
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));

        // Open the first patient of the list.
        appRouter().go(QStringLiteral("/patients"));
        PatientsTable *table = nullptr;
        // The assignment sits inside the condition so that every retry searches again and the
        // pointer is kept once the table is visible.
        QTRY_VERIFY((table = app->root->findChild<PatientsTable *>()) && table->isVisible());
        QTRY_VERIFY(table->source()->rowCount() > 0);
        // visualRect() answers in viewport coordinates, so the click below goes to the viewport
        // and not to the view around it.
        const QRect cell = table->view()->visualRect(table->source()->index(0, 1));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
        QTRY_VERIFY(!record().isLoading());
        // A missing id becomes 0, which the next check rejects.
        const int patientId = record().patientId.value_or(0);
        QVERIFY(patientId > 0);

        // Start a consultation and type its observations.
        PatientHistoryTab *history = nullptr;
        QTRY_VERIFY((history = qobject_cast<PatientHistoryTab *>(currentPanel())));
        QTest::mouseClick(history->consultationButton(), Qt::LeftButton);
        InProgressConsultation *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<InProgressConsultation *>(currentPanel())));
        ConsultationForm *form = page->consultationBody()->form();
        const QString examination = QStringLiteral("Toux sèche depuis trois jours, sans fièvre.");
        const QString exam = QStringLiteral("Auscultation pulmonaire normale. Gorge rouge.");
        typeAtEnd(form->examinationEditor(), examination);
        typeAtEnd(form->examEditor(), exam);

        // Write the weight in the measurements the consultation proposes.
        TrackingDataCard *tracking = page->findChild<TrackingDataCard *>();
        QVERIFY(tracking);
        TrackingValueField *weight = nullptr;
        // The lambda scans the rows afresh on each retry, so rows built late are still found. It
        // stops at the first one labelled "Poids".
        QTRY_VERIFY([&] {
            for (QWidget *row : tracking->rows())
                if (tracking->fieldOf(row)->params().label == QStringLiteral("Poids"))
                    return (weight = tracking->fieldOf(row)) != nullptr;
            return false;
        }());
        typeInto(weight->editor(), QStringLiteral("72"));
        QCOMPARE(weight->text(), QStringLiteral("72"));

        // Write a medication prescription through its dialog.
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo médicale")), Qt::LeftButton);
        MedicationPrescriptionDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<MedicationPrescriptionDialog *>(page->consultationBody()->editor())));
        typeInto(dialog->searchField()->editor(), QStringLiteral("amoxicilline 1 g"));
        QWidget *suggestion = nullptr;
        QTRY_VERIFY([&] {
            // The list may hold rows of other kinds; the object name picks out the first real
            // suggestion.
            for (QWidget *row : dialog->searchField()->suggestions()->rows())
                if (row->objectName() == QStringLiteral("medicationSuggestion"))
                    return (suggestion = row) != nullptr;
            return false;
        }());
        QTest::mouseClick(suggestion, Qt::LeftButton);
        MedicationLineEditor *line = nullptr;
        QTRY_VERIFY((line = dialog->findChild<MedicationLineEditor *>()) && line->isVisible());
        typeInto(line->posologyField()->editor(), QStringLiteral("1 comprimé matin et soir pendant 7 jours"));
        QPushButton *keep = nullptr;
        for (QPushButton *button : line->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Enregistrer"))
                keep = button;
        QVERIFY(keep);
        // The line is kept before the dialog is validated; the prescription counted below depends
        // on both clicks.
        QTest::mouseClick(keep, Qt::LeftButton);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // The same accessor that returned the dialog must now return null, which shows that the
        // dialog has left the consultation.
        QTRY_VERIFY(!page->consultationBody()->editor());
        QCOMPARE(page->consultation()->medicalPrescriptions.size(), 1);

        // Save the consultation.
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/consultations/create")).size(), 1);

        // The history shows it at once, and its card shows the texts whole.
        ConsultationHistoryList *list = nullptr;
        QTRY_VERIFY((list = app->root->findChild<ConsultationHistoryList *>()) && list->isVisible());
        // Read after the create request was seen, so the last stored consultation is the one just
        // saved, and its id identifies the row to look for.
        const int savedId = fixture->server().practice().part<ConsultationStore>().consultations.last().id;
        ConsultationHistoryRow *saved = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *row : list->builtRows())
                if (auto *r = qobject_cast<ConsultationHistoryRow *>(row); r && r->consultationId() == savedId)
                    return (saved = r) != nullptr;
            return false;
        }());
        QStringList cut = cutTextViews(saved);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QTest::mouseClick(saved->header(), Qt::LeftButton, {}, QPoint(20, 20));
        ConsultationCard *card = nullptr;
        // The null check comes first because there may be no side panel yet when polling starts.
        QTRY_VERIFY(currentSidePanel() && (card = currentSidePanel()->findChild<ConsultationCard *>()));
        QTRY_VERIFY(card->isVisible());
        auto *shownExamination = card->findChild<HtmlView *>(QStringLiteral("cardExamination"));
        auto *shownExam = card->findChild<HtmlView *>(QStringLiteral("cardExam"));
        QVERIFY(shownExamination && shownExam);
        // The comparison is on plain text and exact, so a lost accent or a shortened sentence
        // fails.
        QCOMPARE(shownExamination->toPlainText(), examination);
        QCOMPARE(shownExam->toPlainText(), exam);
        cut = cutTextViews(card);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // Reopened, its measurement keeps its label and its unit.
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        InProgressConsultation *reopened = nullptr;
        QTRY_VERIFY((reopened = qobject_cast<InProgressConsultation *>(currentPanel())));
        TrackingDataCard *values = reopened->findChild<TrackingDataCard *>();
        QVERIFY(values);
        QTRY_VERIFY(!values->rows().isEmpty());
        // Without this flag the loop would pass even if no row carried the weight.
        bool weightShown = false;
        for (QWidget *row : values->rows()) {
            TrackingValueField *field = values->fieldOf(row);
            auto *unit = row->findChild<QLabel *>(QStringLiteral("trackingUnit"));
            // Applies to every row, whereas the unit is required only of the weight row.
            QVERIFY(!field->params().label.isEmpty());
            if (field->params().label == QStringLiteral("Poids")) {
                weightShown = true;
                QCOMPARE(field->text(), QStringLiteral("72"));
                QVERIFY(unit);
                QCOMPARE(unit->text(), QStringLiteral("kg"));
            }
        }
        QVERIFY(weightShown);
        // Looks for a fragment, so any markup stored around the text does not matter.
        QCOMPARE(reopened->consultation()->examination.contains(QStringLiteral("Toux sèche")), true);
        QCOMPARE(reopened->consultation()->medicalPrescriptions.size(), 1);
    }
};

QTEST_MAIN(TestWorkingDay)
#include "tst_working_day.moc"

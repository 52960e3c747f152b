// The dental care editor over the odontogram, opened from the care plan and
// on its own, against the stand-in's catalogue of dental acts.
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "patients/dental/DentalChart.h"
#include "patients/dental/ToothShapes.h"
#include "prescriptions/dental/DentalCareDialog.h"
#include "prescriptions/dental/DentalCareState.h"
#include "tests/prescriptions/PrescriptionTestSupport.h"
#include "tests/support/QuestionCount.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace standin;
using namespace prescriptiontests;

namespace {

// Finds the tooth by its FDI number and clicks the middle of its outline's bounding box, in the
// chart's own coordinates. The number must be one the chart knows, since the lookup's result is
// used unchecked, and the chart must have loaded its shapes.
void tap(DentalChart *chart, int fdi)
{
    const QPainterPath outline = chart->toothOutline(*fdiToToothId(fdi));
    QTest::mouseClick(chart, Qt::LeftButton, {}, outline.boundingRect().center().toPoint());
}

// Reduces the teeth to pairs of id and tooth number, in the entry's order, so one comparison
// covers all three. An id of 0 marks a tooth added on the chart and not saved yet: {0, 11} is a
// new tooth 11.
QList<QPair<int, int>> teethOf(const DentalCare &entry)
{
    QList<QPair<int, int>> out;
    for (const DentalCareTooth &t : entry.teeth)
        out.append({t.id, t.toothNumber});
    return out;
}

// An entry as it looks once saved: it has an id of its own, an act already chosen and teeth that
// may carry ids. Tests that need an unsaved entry pass nothing to open() or start from the care
// plan's menu.
DentalCare savedEntry(int id, const QString &title, QList<DentalCareTooth> teeth)
{
    DentalCare entry = DentalCare::blank();
    entry.id = id;
    entry.title = title;
    entry.note = QStringLiteral("Contrôle dans trois semaines");
    entry.actDefinitionId = 10;
    entry.actDefinitionLabel = QStringLiteral("Obturation composite deux faces");
    entry.teeth = std::move(teeth);
    return entry;
}

} // namespace

// Each test opens the editor, alone through open() or from a care plan panel, works it with real
// clicks and keys, and then compares the shared state, the entries handed back or the
// consultation. Most steps finish later through the event loop, which is why so many checks wait.
class TestDentalCare : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Owns the window and with it the editor or panel inside, so form pointers die when it is
    // reset.
    std::unique_ptr<EditorWindow> host;
    // Copies of the entries the editor handed over on saving. An empty list means that no save got
    // through.
    QList<DentalCare> validated;
    int closed = 0;

    // The entry being edited lives in this shared state, so tests read it here instead of from the
    // widgets.
    DentalCareState &state() { return RootStates::get<DentalCareState>(); }

    // Shows the editor alone in a window and returns its form once the chart is ready. An empty
    // entry means a new act. The result is null when the dialog is not loading right after it is
    // shown, so a test that goes on regardless would use a null form.
    DentalCareForm *open(std::optional<DentalCare> entry, QSize size = {1100, 820})
    {
        host = std::make_unique<EditorWindow>(size);
        DentalCareDialogParams params;
        params.dentalCare = std::move(entry);
        params.onValidate = [this](DentalCare done) { validated.append(done); };
        params.onClose = [this] { ++closed; };
        auto *dialog = host->hold(new DentalCareDialog(params));
        // Nothing shows while the entry loads.
        if (!dialog->isLoading())
            return nullptr;
        // The waiting macros leave their function with a bare return, which a function returning a
        // pointer does not allow, hence the lambda. A timeout only ends the lambda: the failure is
        // recorded and open() still returns whatever form there is.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->form(), testing::defaultWaitMs());
            QTRY_VERIFY(dialog->form()->chart()->isLoaded());
        }();
        return dialog->form();
    }
    // Types into the act field and clicks the suggestion whose title is exactly the given row,
    // category in brackets included. A failed check here leaves only this helper, and the calling
    // test carries on to its next line.
    static void chooseAct(DentalCareForm *form, const QString &typed, const QString &row)
    {
        QTest::keyClicks(form->actField()->editor(), typed);
        // The suggestions come from a search on the server, so the rows have to be waited for
        // before one can be picked.
        QTRY_VERIFY(form->actField()->isListOpen() && !form->actField()->suggestions()->rows().isEmpty());
        QWidget *found = nullptr;
        for (QWidget *r : form->actField()->suggestions()->rows())
            if (auto *label = r->findChild<QLabel *>(QStringLiteral("tileTitle")); label && label->text() == row)
                found = r;
        QVERIFY2(found, qPrintable(row));
        QTest::mouseClick(found, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // The test object outlives each test, so what an earlier one collected has to be cleared
        // by hand.
        validated.clear();
        closed = 0;
    }
    void cleanup()
    {
        // The window goes first, so its widgets are destroyed while the fixture they worked with
        // is still there.
        host.reset();
        fixture.reset();
    }

    void aTextOfDotsIsNeverSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringLiteral(".");
        QTest::newRow("two") << QStringLiteral("..");
        QTest::newRow("three") << QStringLiteral("...");
    }
    void aTextOfDotsIsNeverSent()
    {
        QFETCH(QString, text);
        // Leaves only this test's own requests to be counted, so the empty list below proves that
        // the dots were not sent.
        fixture->server().clearRequests();
        const auto found = await(serviceLocator().get<SearchDentalActsUseCase>().call({text}));
        QVERIFY(found.succeeded && found.data && found.data->isEmpty());
        QVERIFY(fixture->server().requests().isEmpty());
        // The rule covers texts made of dots alone. With a letter in front the same dots are sent,
        // and they stay as they are in the path: "c.." ends in "/search/c..".
        await(serviceLocator().get<SearchDentalActsUseCase>().call({QStringLiteral("c") + text}));
        QCOMPARE(fixture->server().requests().last().rawPath,
                 "/api/v1/DentalActDefinitions/search/c" + text.toUtf8());
    }

    // Follows a new entry from the search to the save. Choosing the act fills in its number and,
    // as no title was typed, a title too, in the state and in the field alike.
    void aNewEntryTakesItsActTeethAndTitle()
    {
        DentalCareForm *form = open(std::nullopt);
        QVERIFY(form && form->chart()->isLoaded());
        QVERIFY(form->isWide());
        QCOMPARE(form->summaryLine()->text(), QStringLiteral("Aucune dent sélectionnée."));
        chooseAct(form, QStringLiteral("couronne"), QStringLiteral("Couronne céramo-métallique - (Couronne)"));
        QTRY_COMPARE(state().current.actDefinitionId, 26);
        // The blank at the end is part of the title and has to match.
        QCOMPARE(state().current.title, QStringLiteral("Prothèse - Couronne "));
        QCOMPARE(form->titleField()->text(), QStringLiteral("Prothèse - Couronne "));
        const QList<RecordedRequest> searches =
            fixture->server().requestsTo(QStringLiteral("/api/v1/DentalActDefinitions/search/"));
        QVERIFY(!searches.isEmpty());
        QVERIFY(searches.first().header("authorization").has_value());
        tap(form->chart(), 11);
        tap(form->chart(), 21);
        // The teeth are listed in the order they were tapped.
        QTRY_COMPARE(form->summaryLine()->text(), QStringLiteral("Dent(s) sélectionnée(s)\u00a0: 11, 21"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        // Both teeth carry id 0, as neither has been saved before.
        QCOMPARE(teethOf(validated.first()), (QList<QPair<int, int>>{{0, 11}, {0, 21}}));
        // The label is the act's name alone, without the category that the suggestion row shows in
        // brackets.
        QCOMPARE(validated.first().actDefinitionLabel, QStringLiteral("Couronne céramo-métallique"));
        // The label is kept for the screen, never written.
        QVERIFY(!validated.first().toJson().contains("actDefinitionLabel"));
    }

    void aTypedTitleStaysAndTheActIsCheckedFirst()
    {
        DentalCareForm *form = open(std::nullopt);
        // Saving with no act chosen shows a message and hands nothing over, as the empty list at
        // the end confirms.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Acte Dentaire")));
        QVERIFY(toastText().contains(QStringLiteral("Aucun acte n'a été sélectionné.")));
        // The title is typed before the act is chosen. That order matters: choosing an act fills
        // an untouched title, as the test above shows, but must leave this one alone.
        typeText(form->titleField()->editor(), QStringLiteral("Soin de la 36"));
        chooseAct(form, QStringLiteral("detartrage"), QStringLiteral("Détartrage et polissage - (Prophylaxie)"));
        QTRY_COMPARE(state().current.actDefinitionId, 6);
        QCOMPARE(state().current.title, QStringLiteral("Soin de la 36"));
        QVERIFY(validated.isEmpty());
    }

    // Taking a saved tooth off forgets its id. Tapping it again adds it as a new tooth at the end:
    // {310, 36}, {311, 37} becomes {311, 37} and then {311, 37}, {0, 36}.
    void aSavedToothOffAndOnComesBackLastAsNew()
    {
        DentalCareForm *form =
            open(savedEntry(31, QStringLiteral("Soin de la 36"), {{310, 36}, {311, 37}}));
        // The act of a saved entry can no longer be changed, while its title still can.
        QVERIFY(!form->actField()->isEnabled());
        QVERIFY(!form->actField()->editor()->isEnabled() || !form->actField()->isEnabled());
        QCOMPARE(form->actField()->text(), QStringLiteral("Obturation composite deux faces"));
        QVERIFY(form->titleField()->isEnabled());
        tap(form->chart(), 36);
        // Waiting here makes sure the first tap has taken effect before the second one puts the
        // tooth back.
        QTRY_COMPARE(teethOf(state().current), (QList<QPair<int, int>>{{311, 37}}));
        tap(form->chart(), 36);
        QTRY_COMPARE(teethOf(state().current), (QList<QPair<int, int>>{{311, 37}, {0, 36}}));
        QCOMPARE(form->summaryLine()->text(), QStringLiteral("Dent(s) sélectionnée(s)\u00a0: 37, 36"));
    }

    void aNarrowWindowGivesOneColumn()
    {
        // 599 pixels is narrow and 900 is wide, so the change of layout lies between them. It has
        // to follow a resize of the open window, not just the size at opening.
        DentalCareForm *form = open(std::nullopt, QSize(599, 760));
        QVERIFY(!form->isWide());
        QCOMPARE(form->chart()->height(), 350);
        QVERIFY(form->findChild<QScrollArea *>(QStringLiteral("dentalScroll")));
        host->window.resize(900, 760);
        QTRY_VERIFY(form->isWide());
        // Either outcome is accepted for the wide layout: the scroll area is gone, or it is still
        // there but hidden.
        QVERIFY(!form->findChild<QScrollArea *>(QStringLiteral("dentalScroll")) || !form->findChild<QScrollArea *>(QStringLiteral("dentalScroll"))->isVisible());
    }

    // From the care plan: cancelling leaves the entry and its teeth; saving
    // puts the edited copy in its place, at the end of the list.
    void theCarePlansEntryChangesOnlyOnSave()
    {
        const StoredPatient &patient = patientWithOddAddress(*fixture);
        ConsultationPtr consultation = openConsultationOf(patient, 0);
        RootStates::get<ConsultationState>().addDentalCare(savedEntry(31, QStringLiteral("Soin de la 36"), {{310, 36}}));
        RootStates::get<ConsultationState>().addDentalCare(savedEntry(32, QStringLiteral("Détartrage"), {}));
        host = std::make_unique<EditorWindow>();
        auto *panel = host->hold(new CarePlanPanel(consultation));
        QTRY_COMPARE(panel->tiles().size(), 2);
        // The whole entry as JSON text, so one comparison later notices a change to the title, the
        // note or the teeth.
        const QString before = QString::fromStdString(consultation->dentalCares.first()->toJson().dump());

        QTest::mouseClick(panel->tiles().first()->editButton(), Qt::LeftButton);
        DentalCareForm *form = nullptr;
        // The editor appears some time after the click, so the search for the form is repeated
        // inside the wait until one is found and its chart has loaded.
        QTRY_VERIFY((form = host->window.findChild<DentalCareForm *>()) && form->chart()->isLoaded());
        tap(form->chart(), 36);
        tap(form->chart(), 46);
        typeText(form->titleField()->editor(), QStringLiteral(" et 46"));
        // The answer has to be arranged before the click that brings up the question about unsaved
        // changes.
        answerNextQuestion(true);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!host->window.findChild<DentalCareForm *>());
        QCOMPARE(QString::fromStdString(consultation->dentalCares.first()->toJson().dump()), before);
        QCOMPARE(consultation->dentalCares.size(), 2);

        // The tiles are looked up anew after the editor closes, since a tile pointer from before
        // may no longer be valid.
        QTRY_COMPARE(panel->tiles().size(), 2);
        QTest::mouseClick(panel->tiles().first()->editButton(), Qt::LeftButton);
        QTRY_VERIFY((form = host->window.findChild<DentalCareForm *>()) && form->chart()->isLoaded());
        // Reopened: what was dropped is not there.
        QCOMPARE(form->titleField()->text(), QStringLiteral("Soin de la 36"));
        tap(form->chart(), 46);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!host->window.findChild<DentalCareForm *>());
        QCOMPARE(consultation->dentalCares.size(), 2);
        // Entry 31 was first and is now last, with the count still 2: the edited copy replaced it
        // and was not added beside it.
        QCOMPARE(consultation->dentalCares.last()->id, 31);
        // Tooth 36 was left alone this time and keeps its id 310; the newly tapped 46 has 0.
        QCOMPARE(teethOf(*consultation->dentalCares.last()), (QList<QPair<int, int>>{{310, 36}, {0, 46}}));
    }

    // A new act from the care plan: "Enregistrer" adds it once and closes
    // the editor without a question, however fast it is pressed again.
    void oneSaveAddsOneActAndCloses()
    {
        const StoredPatient &patient = patientWithOddAddress(*fixture);
        ConsultationPtr consultation = openConsultationOf(patient, 0);
        host = std::make_unique<EditorWindow>();
        auto *panel = host->hold(new CarePlanPanel(consultation));
        QAction *dental = nullptr;
        // The menu entry is found by its visible text, so renaming it makes the check below fail.
        for (QAction *action : panel->menuButton()->menu()->actions())
            if (action->text() == QStringLiteral("Soin dentaire"))
                dental = action;
        QVERIFY(dental);
        dental->trigger();
        DentalCareForm *form = nullptr;
        QTRY_VERIFY((form = host->window.findChild<DentalCareForm *>()) && form->chart()->isLoaded());
        chooseAct(form, QStringLiteral("couronne"), QStringLiteral("Couronne céramo-métallique - (Couronne)"));
        QTRY_COMPARE(state().current.actDefinitionId, 26);
        tap(form->chart(), 36);
        // A guarded pointer, because closing may delete the dialog; it then turns null and the
        // wait below can test it.
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(form->window());
        QVERIFY(dialog);
        // Should a question appear after all, it is answered by staying, so the dialog would
        // remain open and the wait below would fail as well as the count.
        testing::QuestionCount questions(testing::QuestionCount::Answer::stay);
        QPointer<LoadingButton> save = form->saveButton();
        QTest::mouseClick(save, Qt::LeftButton);
        // The first click may already have destroyed the button. If it is still there, the second
        // click must not add the act again.
        if (save)
            QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(questions.count(), 0);
        QCOMPARE(consultation->dentalCares.size(), 1);
        QCOMPARE(consultation->dentalCares.first()->actDefinitionId, 26);
        QTRY_COMPARE(panel->tiles().size(), 1);
    }

    // What the editor holds is its entry, teeth included: a tooth tapped on
    // the chart is asked about once, however the editor is left; an entry
    // left as it was opened goes without a question.
    void aToothTappedIsAskedAboutOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("tapped");
        for (const char *way : {"escape", "close", "annuler"}) {
            QTest::addRow("%s, a tooth tapped", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, nothing changed", way) << QString::fromLatin1(way) << false;
        }
    }
    void aToothTappedIsAskedAboutOnce()
    {
        QFETCH(QString, way);
        QFETCH(bool, tapped);
        const StoredPatient &patient = patientWithOddAddress(*fixture);
        ConsultationPtr consultation = openConsultationOf(patient, 0);
        RootStates::get<ConsultationState>().addDentalCare(savedEntry(31, QStringLiteral("Soin de la 36"), {{310, 36}}));
        host = std::make_unique<EditorWindow>();
        auto *panel = host->hold(new CarePlanPanel(consultation));
        QTRY_COMPARE(panel->tiles().size(), 1);
        const QString before = QString::fromStdString(consultation->dentalCares.first()->toJson().dump());
        QTest::mouseClick(panel->tiles().first()->editButton(), Qt::LeftButton);
        DentalCareForm *form = nullptr;
        QTRY_VERIFY((form = host->window.findChild<DentalCareForm *>()) && form->chart()->isLoaded());
        if (tapped) {
            tap(form->chart(), 46);
            // The tooth must have reached the state before the editor is left; otherwise the
            // editor might find nothing changed and ask nothing.
            QTRY_COMPARE(state().current.teeth.size(), 2);
        }
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(form->window());
        QVERIFY(dialog);
        // Answered by leaving, so the dialog closes even when the question comes up, and a second
        // question would show in the count.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        if (way == QStringLiteral("escape"))
            QTest::keyClick(form->chart(), Qt::Key_Escape);
        else if (way == QStringLiteral("close"))
            dialog->close();
        else
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(questions.count(), tapped ? 1 : 0);
        // Left without saving: the care plan's entry is as it was.
        QCOMPARE(QString::fromStdString(consultation->dentalCares.first()->toJson().dump()), before);
    }
};

// Starts an application with widgets, which the windows and editors here need.
QTEST_MAIN(TestDentalCare)
#include "tst_dental_care.moc"

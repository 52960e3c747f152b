// The medication prescription dialog, clicked and typed against the stand-in.
#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationSearchField.h"
#include "prescriptions/medication/MedicationSideDialogs.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "prescriptions/medication/PrescriptionRenewalState.h"
#include "frame/shell/PageFrame.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "standin/PatientStore.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "tests/prescriptions/PrescriptionTestSupport.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace prescriptiontests;
using namespace standin;

namespace {

// Labels in the order shown. Rows that are not a HoverTile are skipped, so an empty result means
// that no tile is listed, which is not the same as having no row.
QStringList rowTitles(SuggestionList *list)
{
    QStringList titles;
    for (QWidget *row : list->rows())
        if (auto *tile = qobject_cast<HoverTile *>(row))
            titles << tile->option().label;
    return titles;
}

// Lets two prescriptions be compared in one go, over whatever toJson writes.
QString jsonText(const MedicationPrescription &p)
{
    return QString::fromStdString(p.toJson().dump());
}

} // namespace

class TestMedicationDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Parent of the dialog, and so its owner; replacing or resetting the host destroys the dialog
    // with it.
    std::unique_ptr<QWidget> host;
    // Becomes null by itself when the host takes the dialog down.
    QPointer<MedicationPrescriptionDialog> dialog;
    // The last prescription passed to onValidate. Empty means that the callback has not run in
    // this test.
    std::optional<MedicationPrescription> validated;
    // A count rather than a flag, so that closing twice would be noticed.
    int closed = 0;

    // The same state the dialog works on, so a test can prepare lines here without going through
    // the search.
    MedicationPrescriptionState &state() { return RootStates::get<MedicationPrescriptionState>(); }
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }

    // Shows a new dialog for patient 1001, empty unless a prescription is given. A second call in
    // the same test first builds the new host, and its assignment then destroys the former one
    // with its dialog. The width matters to the title, which depends on it.
    MedicationPrescriptionDialog *open(std::optional<MedicationPrescription> given = std::nullopt, int width = 900)
    {
        host = std::make_unique<QWidget>();
        host->resize(width, 800);
        auto *layout = new QVBoxLayout(host.get());
        MedicationPrescriptionDialogParams params;
        params.patientId = 1001;
        params.prescription = std::move(given);
        // The callbacks write into this test object, which outlives the host since cleanup resets
        // it.
        params.onValidate = [this](MedicationPrescription p) { validated = std::move(p); };
        params.onClose = [this] { ++closed; };
        dialog = new MedicationPrescriptionDialog(std::move(params), host.get());
        layout->addWidget(dialog);
        host->show();
        // QVERIFY cannot be used in a function that returns a value. Without a window the clicks
        // mean nothing, so the run stops here.
        if (!QTest::qWaitForWindowExposed(host.get()))
            qFatal("the dialog did not show");
        return dialog;
    }
    void typeInSearch(const QString &text) { QTest::keyClicks(dialog->searchField()->editor(), text); }
    SuggestionList *suggestions() { return dialog->searchField()->suggestions(); }
    // Rows are told apart by object name: medicationSuggestion for a medicine, templateSuggestion
    // for a template.
    bool hasRow(const QString &objectName)
    {
        for (QWidget *row : suggestions()->rows())
            if (row->objectName() == objectName)
                return true;
        return false;
    }
    // The index counts among rows of that name, not among all rows: 0 is the first medicine even
    // when templates stand above it. A failed check returns from this helper and is recorded,
    // while the calling test goes on.
    void pick(const QString &objectName, int index = 0)
    {
        QList<QWidget *> matching;
        for (QWidget *row : suggestions()->rows())
            if (row->objectName() == objectName)
                matching << row;
        QVERIFY(index < matching.size());
        QTest::mouseClick(matching[index], Qt::LeftButton);
    }
    // An expanded line is shown as an editor and a collapsed one as a card; this gives the first
    // editor, or null when all are collapsed. Ask again after a line changes, as the widget is
    // destroyed when its line collapses.
    MedicationLineEditor *openEditor()
    {
        for (QWidget *row : dialog->lineWidgets())
            if (auto *editor = qobject_cast<MedicationLineEditor *>(row))
                return editor;
        return nullptr;
    }
    // Counts the collapsed lines; an open editor is left out.
    int cardCount()
    {
        int count = 0;
        for (QWidget *row : dialog->lineWidgets())
            count += qobject_cast<MedicationLineCard *>(row) ? 1 : 0;
        return count;
    }
    // Built from dumped text, so a test can change it without touching the store. The first stored
    // consultation must hold at least one medical prescription.
    MedicationPrescription savedPrescription()
    {
        const StoredConsultation &held = fixture->server().practice().part<ConsultationStore>().consultations.first();
        return MedicationPrescription::fromJson(Json::parse(held.body["medicalPrescriptions"][0].dump()));
    }

private Q_SLOTS:
    // Qt Test runs all test functions on one object, so the values left by the former test are
    // cleared here.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // Durations are counted from this day: five days from 5 March 2025 end on 2025-03-10, the
        // date several tests expect.
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 5), QTime(10, 0))));
        validated.reset();
        closed = 0;
    }
    void cleanup()
    {
        // The widgets go first, while the clock and the server they use are still in place.
        host.reset();
        installClock(nullptr);
        fixture.reset();
    }

    // The two sides of the limit: 600 keeps the long title, 599 takes the short one.
    void theTitleShortensBelow600Pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::newRow("600") << 600 << "Ordonnance médicamenteuse";
        QTest::newRow("599") << 599 << "Ordonnance";
    }
    void theTitleShortensBelow600Pixels()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        open(std::nullopt, width);
        QCOMPARE(dialog->title()->text(), title);
        // Opened without a prescription, the dialog must also carry no line and no advice.
        QVERIFY(dialog->lineWidgets().isEmpty());
        QCOMPARE(dialog->adviceField()->findChild<QLabel *>("adviceText")->text(), QString());
    }

    // An empty prescription is refused with a toast and stays in the dialog; an advice without any
    // medicine is enough to pass.
    void validatingNeedsAMedicationOrAnAdvice()
    {
        open();
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la validation de l'ordonnance médicamenteuse")));
        QVERIFY(toastText().contains(QStringLiteral("Veuillez ajouter au moins un médicament ou un conseil")));
        // Checked after the toast has appeared, so the refusal has already been handled and an
        // unwanted callback would have run.
        QVERIFY(!validated);
        QTest::mouseClick(dialog->adviceField(), Qt::LeftButton);
        QTest::keyClicks(dialog->adviceField()->findChild<QPlainTextEdit *>("adviceEditor"), QStringLiteral("Repos"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(validated);
        QVERIFY(validated->lines.isEmpty());
        QCOMPARE(validated->advicePrescriptionLines.first().advice, QStringLiteral("Repos"));
        // A new prescription goes out with id 0.
        QCOMPARE(validated->id, 0);
    }

    // Below two characters the list answers by itself, without a request; from the second one,
    // medicines and templates are both looked up.
    void oneCharacterFindsNothingAndTwoAskBoth()
    {
        open();
        typeInSearch(QStringLiteral("a"));
        QTRY_VERIFY(dialog->searchField()->isListOpen());
        // The "nothing found" text is itself a row of the list, which is why it can be clicked
        // further down.
        QCOMPARE(rowTitles(suggestions()), QStringList{"Aucun médicament ou modèle trouvé"});
        QVERIFY(requestsTo(QStringLiteral("/api/v1/medications")).isEmpty());
        QVERIFY(requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions")).isEmpty());
        typeInSearch(QStringLiteral("n"));
        // More than one, because the "nothing found" row already makes a count of one.
        QTRY_VERIFY(rowTitles(suggestions()).size() > 1);
        // One request for "an", and the checks above showed none for "a".
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/medications/search/an")).size(), 1);
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions/search/an")).size(), 1);
        // Templates come first.
        QCOMPARE(suggestions()->rows().first()->objectName(), QStringLiteral("templateSuggestion"));
        // Tapping "nothing found" empties the bar.
        QTest::keyClick(dialog->searchField()->editor(), Qt::Key_A, Qt::ControlModifier);
        // The select-all before this makes the typing replace "an" instead of extending it.
        typeInSearch(QStringLiteral("zzzz"));
        QTRY_COMPARE(rowTitles(suggestions()), QStringList{"Aucun médicament ou modèle trouvé"});
        QTest::mouseClick(suggestions()->rows().first(), Qt::LeftButton);
        QTRY_VERIFY(!dialog->searchField()->isListOpen());
        QCOMPARE(dialog->searchField()->editor()->text(), QString());
    }

    // Two answers arrive in the reverse order of their questions: "am" is held at the server while
    // "amox" is answered, then let go.
    void aLateAnswerToAnOlderTextIsDropped()
    {
        open();
        fixture->server().fail("GET", QStringLiteral("/api/v1/medications/search/:text"),
                               Failure{.held = true, .times = 1});
        // The signal's first argument is the text that was searched, which is how the late answer
        // is recognised below.
        QSignalSpy completed(&dialog->searchField()->state(), &MedicationSearchState::searchCompleted);
        typeInSearch(QStringLiteral("am"));
        // The first search must have reached the server before more is typed; otherwise the single
        // hold could catch a later search instead.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/medications/search")).size(), 1);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        typeInSearch(QStringLiteral("ox"));
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")));
        // The list as "amox" filled it, to be found unchanged after the late answer.
        const QStringList amox = rowTitles(suggestions());
        for (const QString &title : amox)
            QVERIFY2(title.startsWith(QStringLiteral("Amox")), qPrintable(title));
        // The "am" answer arrives after: the list still answers "amox".
        fixture->server().releaseHeld();
        // Waits until the client has dealt with the "am" answer. Comparing straight after the
        // release would pass merely because nothing had arrived yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(completed.begin(), completed.end(),
                        [](const QList<QVariant> &args) { return args.value(0).toString() == QStringLiteral("am"); }),
            5000);
        QCOMPARE(rowTitles(suggestions()), amox);
        QCOMPARE(dialog->searchField()->editor()->text(), QStringLiteral("amox"));
    }

    // While the answer to the text typed is on its way, none of the former
    // text's medicines is offered; a lookup that failed says so under what
    // the other found, never "nothing found", and asks again when pressed.
    void theSearchSaysWhatIsOnItsWayAndWhatFailed_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("answer held") << false;
        QTest::newRow("medicines refused") << true;
    }
    // "am" is answered normally first, so that there are former rows to withdraw; the lookup of
    // medicines for "amo" is then held, and released as a success or as a refusal.
    void theSearchSaysWhatIsOnItsWayAndWhatFailed()
    {
        QFETCH(bool, failing);
        open();
        typeInSearch(QStringLiteral("am"));
        // The search must be over before the hold is set, or the hold could catch the request for
        // "am".
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")) && !suggestions()->isSearching());
        // It applies to one request, so the retry at the end of the failing case gets a normal
        // answer.
        Failure held{.held = true, .times = 1};
        if (failing)
            held.status = 400;
        fixture->server().fail("GET", QStringLiteral("/api/v1/medications/search/:text"), held);
        typeInSearch(QStringLiteral("o"));
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(suggestions()->isOpen());
        QVERIFY(suggestions()->isSearching());
        // The rows of "am" are withdrawn as soon as "amo" is asked, and no "nothing found" row
        // takes their place.
        QVERIFY(rowTitles(suggestions()).isEmpty());
        fixture->server().releaseHeld();
        if (!failing) {
            QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")) && !suggestions()->isSearching());
            // "am" matches more than "amo" does, so the rows must fit the longer text.
            for (const QString &title : rowTitles(suggestions()))
                QVERIFY2(title.contains(QStringLiteral("amo"), Qt::CaseInsensitive), qPrintable(title));
            return;
        }
        QTRY_VERIFY(suggestions()->hasFailed());
        // A failed lookup proves nothing about what exists, so the list may not claim that there
        // is no result.
        QVERIFY(!rowTitles(suggestions()).contains(QStringLiteral("Aucun médicament ou modèle trouvé")));
        QVERIFY(!hasRow(QStringLiteral("medicationSuggestion")));
        auto *failure = suggestions()->findChild<HoverTile *>(QStringLiteral("searchFailedRow"));
        QVERIFY(failure);
        QCOMPARE(failure->option().label, SuggestionList::searchFailedText);
        // The failure row doubles as the retry: it asks for the text still in the bar.
        QTest::mouseClick(failure, Qt::LeftButton);
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")) && !suggestions()->hasFailed());
        QCOMPARE(dialog->searchField()->editor()->text(), QStringLiteral("amo"));
    }

    // Choosing a medicine already on the prescription expands its line instead of adding a second
    // one.
    void aMedicationOpensItsLineOnce()
    {
        open();
        typeInSearch(QStringLiteral("amoxicilline 1 g"));
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")));
        pick(QStringLiteral("medicationSuggestion"));
        QTRY_VERIFY(openEditor());
        QCOMPARE(dialog->lineWidgets().size(), 1);
        // The search bar takes the name of the medicine that was picked.
        QVERIFY(dialog->searchField()->editor()->text().startsWith(QStringLiteral("Amoxicilline 1 g")));
        // The line holds the medicine with its code, not merely the text that was typed.
        QVERIFY(state().prescription().lines[0].medication.cisCode.has_value());
        // Chosen again, the same line opens.
        state().collapseAllLines();
        QCOMPARE(cardCount(), 1);
        // Removing the last character of the name changes the text, which starts a new search that
        // still finds the medicine.
        QTest::keyClick(dialog->searchField()->editor(), Qt::Key_Backspace);
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")));
        pick(QStringLiteral("medicationSuggestion"));
        QTRY_VERIFY(openEditor());
        QCOMPARE(dialog->lineWidgets().size(), 1);
    }

    // Five collapsed lines overfill a low window, so a sixth one opens out of sight unless the
    // list scrolls.
    void aChosenMedicationIsScrolledIntoView()
    {
        open();
        // Made lower than the usual 800 so that five cards do not fit.
        host->resize(900, 520);
        const QStringList earlier = {QStringLiteral("Paracétamol 1 g, comprimé effervescent"),
                                     QStringLiteral("Ibuprofène 400 mg, comprimé pelliculé"),
                                     QStringLiteral("Bisoprolol 2,5 mg, comprimé"), QStringLiteral("Ramipril 5 mg, gélule"),
                                     QStringLiteral("Hélicidine 10 %, sirop")};
        // Added through the state to save typing. Saving a line collapses it, hence the five cards
        // counted below.
        for (const QString &name : earlier) {
            const int index = state().addMedication(Medication::fromJson(Json::parse(medicationsJson(name))));
            state().setPosology(index, QStringLiteral("1 comprimé par jour"));
            state().saveLine(index);
        }
        QCOMPARE(cardCount(), 5);
        QScrollBar *bar = dialog->findChild<QScrollArea *>("medicationLinesScroll")->verticalScrollBar();
        // A maximum above zero shows that the cards overflow. The bar still being at 0 makes any
        // later movement the work of the new line.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        typeInSearch(QStringLiteral("amoxicilline 1 g"));
        QTRY_VERIFY(hasRow(QStringLiteral("medicationSuggestion")));
        pick(QStringLiteral("medicationSuggestion"));
        QTRY_VERIFY(openEditor());
        // The new line is the last; the list scrolls down to it.
        QTRY_VERIFY(bar->value() > 0);
        // A moved bar alone could have stopped short. The visible region is what the viewport
        // leaves of the editor, and it is empty when the editor is scrolled out of view.
        QTRY_VERIFY(!openEditor()->visibleRegion().isEmpty());
    }

    // A template brings all its lines at once, so none is opened for typing.
    void aTemplateAddsItsLinesCollapsed()
    {
        open();
        typeInSearch(QStringLiteral("angine"));
        QTRY_VERIFY(hasRow(QStringLiteral("templateSuggestion")));
        pick(QStringLiteral("templateSuggestion"));
        QTRY_COMPARE(cardCount(), 3);
        // Checked once the three cards are there, so an editor opened by the template would be
        // seen.
        QVERIFY(!openEditor());
        QCOMPARE(dialog->searchField()->editor()->text(), QStringLiteral("Angine bactérienne adulte"));
        // The lines come in as new ones: they carry id 0 and no id from the template.
        for (const PrescriptionLine &line : state().prescription().lines)
            QCOMPARE(line.id, 0);
    }

    // Finding a template and loading its lines are two requests; the second one fails here.
    void aTemplateWhoseFetchFailsAddsNothingAndSaysSo()
    {
        open();
        // The route with an id covers the loading of one template, so the search before it still
        // answers.
        fixture->server().fail("GET", QStringLiteral("/api/v1/ModelMedicalPrescriptions/:id"),
                               Failure{.body = OrderedJson::parse(R"({"succeeded": false,
                                   "messages": ["Modèle introuvable"], "data": null})")});
        typeInSearch(QStringLiteral("lombalgie"));
        QTRY_VERIFY(hasRow(QStringLiteral("templateSuggestion")));
        pick(QStringLiteral("templateSuggestion"));
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors du chargement du modèle")));
        // The toast carries the back-end's own reason under its title.
        QVERIFY(toastText().contains(QStringLiteral("Modèle introuvable")));
        QVERIFY(dialog->lineWidgets().isEmpty());
        // The bar already shows the picked title and keeps it although no line was added.
        QCOMPARE(dialog->searchField()->editor()->text(), QStringLiteral("Lombalgie aiguë"));
    }

    // The duration is read from the posology when the focus leaves the field, and the end date
    // follows from it.
    void thePosologyGivesTheDurationWhenTheFieldIsLeft()
    {
        open();
        state().addMedication(Medication::fromJson(Json::parse(
            medicationsJson(QStringLiteral("Ibuprofène 400 mg, comprimé pelliculé")))));
        QTRY_VERIFY(openEditor());
        MedicationLineEditor *editor = openEditor();
        QLineEdit *posology = editor->posologyField()->editor();
        posology->setFocus();
        QTRY_VERIFY(posology->hasFocus());
        QTest::keyClicks(posology, QStringLiteral("1 cp par jour pendant 5 jours"));
        // Typing must not rebuild the line's widget: a new editor would lose the focus and the
        // cursor in the middle of a word.
        QCOMPARE(openEditor(), editor);
        QVERIFY(posology->hasFocus());
        QCOMPARE(posology->cursorPosition(), posology->text().size());
        // Moving the focus away is what sets off the reading of "pendant 5 jours".
        dialog->searchField()->editor()->setFocus();
        QTRY_COMPARE(editor->duration()->value(), QVariant(5));
        // Five days after the clock's 5 March.
        QCOMPARE(state().prescription().lines[0].endDate, std::optional<QString>("2025-03-10"));
        // Choosing 14 leaves the end date.
        QComboBox *durations = editor->duration()->comboBox();
        durations->setFocus();
        // Nine presses from 5 are expected to land on 14.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(durations, Qt::Key_Down);
        QCOMPARE(state().prescription().lines[0].treatmentDuration, 14);
        // Choosing a duration by hand does not compute the date again: 14 days would have given
        // 2025-03-19.
        QCOMPARE(state().prescription().lines[0].endDate, std::optional<QString>("2025-03-10"));
    }

    // The posology is part of the request's path, so a slash typed in it must be escaped to stay
    // inside its segment.
    void posologySuggestionsTravelAsOneSegment()
    {
        open();
        state().addMedication(Medication::fromJson(Json::parse(
            medicationsJson(QStringLiteral("Ibuprofène 400 mg, comprimé pelliculé")))));
        QTRY_VERIFY(openEditor());
        QLineEdit *posology = openEditor()->posologyField()->editor();
        posology->setFocus();
        QTest::keyClicks(posology, QStringLiteral("1"));
        // As in the medicine search, a single character asks nothing.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology")).isEmpty());
        fixture->server().clearRequests();
        // Most of the text is set in code and the last character typed, so one search is expected,
        // for the whole of "1 cp/j".
        posology->setText(QStringLiteral("1 cp/"));
        QTest::keyClicks(posology, QStringLiteral("j"));
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology")).size(), 1);
        // The raw path is compared, before any decoding: the space travels as %20 and the slash as
        // %2F. A bare slash would cut the posology into two segments, "1 cp" and "j".
        QVERIFY(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology"))
                    .first()
                    .rawPath.startsWith("/api/v1/medicalPrescriptions/autocomplete-posology/1%20cp%2Fj/"));
    }

    // Typed from its first dot, a posology never asks the back-end at a path
    // it did not mean, and the whole of it is asked about as typed.
    void aPosologyStartingWithADotIsAskedAboutAsTyped()
    {
        open();
        state().addMedication(Medication::fromJson(Json::parse(
            medicationsJson(QStringLiteral("Ibuprofène 400 mg, comprimé pelliculé")))));
        QTRY_VERIFY(openEditor());
        QLineEdit *posology = openEditor()->posologyField()->editor();
        posology->setFocus();
        // Whatever the opening of the line asked is forgotten, so the loop below judges the typing
        // alone.
        fixture->server().clearRequests();
        testing::typeFrench(posology, QStringLiteral(".5 comprimé"));
        const QString asked = QStringLiteral("/api/v1/medicalPrescriptions/autocomplete-posology");
        // The searches travel side by side: the whole text's may not be the last to arrive.
        const auto askedWhole = [&] {
            const QList<RecordedRequest> sent = requestsTo(asked);
            return std::any_of(sent.begin(), sent.end(), [](const RecordedRequest &r) {
                // The dot travels as it is, the space as %20, and the accented letter as its two
                // UTF-8 bytes, %C3%A9.
                return r.rawPath.contains("/autocomplete-posology/.5%20comprim%C3%A9/");
            });
        };
        QTRY_VERIFY(askedWhole());
        // A double slash would be an empty segment where the typed text belongs.
        for (const RecordedRequest &request : requestsTo(asked))
            QVERIFY2(!request.rawPath.contains("/autocomplete-posology//"), request.rawPath.constData());
        QCOMPARE(posology->text(), QStringLiteral(".5 comprimé"));
    }

    // Deleting a saved line goes to the server at once. A refused deletion keeps the line, and an
    // accepted one holds even when the dialog is then cancelled, so cancelling has to report it to
    // the consultation.
    void aRefusedDeletionKeepsTheLineAndAnAcceptedOneIsNotBroughtBack()
    {
        MedicationPrescription given = savedPrescription();
        // Taken before the extra line is added, to rebuild the expected result from it at the end.
        const QString opening = jsonText(given);
        PrescriptionLine unknown = given.lines[0];
        unknown.id = 987654;
        unknown.medication.id = 3999;
        given.lines.append(unknown);
        open(given);
        state().expandLine(1);
        QTRY_VERIFY(openEditor());
        // Set before the call, since the removal asks for confirmation.
        answerNextQuestion(true);
        openEditor()->removeThisLine();
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la suppression de la ligne")));
        // The refused line is still there next to the saved one.
        QCOMPARE(dialog->lineWidgets().size(), 2);

        state().expandLine(0);
        QTRY_COMPARE(openEditor()->index(), 0);
        answerNextQuestion(true);
        openEditor()->removeThisLine();
        QTRY_COMPARE(dialog->lineWidgets().size(), 1);
        // Cancelled after the deletion: the consultation gets its prescription back without that line.
        answerNextQuestion(true);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Cancelling normally reports nothing. Here it goes through onValidate, because the
        // consultation would otherwise still show the deleted line.
        QTRY_VERIFY(validated);
        // The prescription as it was opened, with the refused line as its single line: the saved
        // one was deleted and may not come back.
        MedicationPrescription expected = MedicationPrescription::fromJson(Json::parse(opening.toStdString()));
        expected.lines.clear();
        expected.lines.append(unknown);
        QCOMPARE(jsonText(*validated), jsonText(expected));
    }

    // The question of "Annuler" is declined, then accepted: first nothing changes, then the dialog
    // closes once without handing anything over.
    void cancellingKeepsOrDropsTheEdits()
    {
        MedicationPrescription given = savedPrescription();
        const QString opening = jsonText(given);
        open(given);
        state().setAdvice(QStringLiteral("Changé"));
        answerNextQuestion(false);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Lets events already queued run, so that a close wrongly set off by the declined question
        // would be counted.
        QTest::qWait(0);
        QCOMPARE(closed, 0);
        QCOMPARE(state().prescription().advicePrescriptionLines[0].advice, QStringLiteral("Changé"));
        answerNextQuestion(true);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(closed, 1);
        // No line was deleted at the server, so there is nothing to report, unlike in the test
        // above.
        QVERIFY(!validated);
        // The caller's prescription does not see the advice that was typed.
        QCOMPARE(jsonText(given), opening);
        // The next opening starts empty.
        open();
        // The root state outlives the dialog, so leftovers of the cancelled prescription would
        // appear in this new opening.
        QVERIFY(state().prescription().lines.isEmpty());
        QCOMPARE(state().prescription().id, 0);
    }

    // What the dialog holds is its prescription, not the line editor on
    // screen: a posology typed and its line collapsed back into a card is
    // asked about once by "Annuler"; a line opened and collapsed untouched
    // is no change.
    void aCollapsedLinesTypingIsAskedAboutOnce_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("posology typed, line collapsed") << true;
        QTest::newRow("line opened and collapsed") << false;
    }
    // Both rows open and collapse the first line by mouse; they differ in the typing, and so in
    // the number of questions expected, one or none.
    void aCollapsedLinesTypingIsAskedAboutOnce()
    {
        QFETCH(bool, typed);
        MedicationPrescription given = savedPrescription();
        QVERIFY(!given.lines.isEmpty());
        open(given);
        // value(0) gives null rather than failing when there is no row, and the check below
        // reports it.
        auto *card = qobject_cast<MedicationLineCard *>(dialog->lineWidgets().value(0));
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY(openEditor());
        if (typed) {
            QLineEdit *posology = openEditor()->posologyField()->editor();
            posology->setFocus();
            // The cursor goes to the end without selecting, so the typing extends the saved
            // posology instead of replacing it.
            posology->end(false);
            QTest::keyClicks(posology, QStringLiteral(" le soir"));
            // The typing must have reached the state before the line collapses, since the field
            // disappears with its editor.
            QTRY_VERIFY(state().prescription().lines[0].posology.endsWith(QStringLiteral(" le soir")));
        }
        // Tracks the widget itself, as the absence of an editor in the list does not tell whether
        // it was destroyed.
        QPointer<MedicationLineEditor> lineEditor = openEditor();
        // A click in the search bar is what collapses the open line.
        QTest::mouseClick(dialog->searchField()->editor(), Qt::LeftButton);
        QTRY_VERIFY(!openEditor());
        // The line editor and its fields are gone, as they are once the user sees the card.
        QTRY_VERIFY(!lineEditor);
        QCOMPARE(cardCount(), given.lines.size());
        auto *cancel = dialog->findChild<CancelEntryButton *>();
        QVERIFY(cancel);
        // It counts the questions raised from here on and answers them by leaving, so the dialog
        // closes in both rows.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE(closed, 1);
        QCOMPARE(questions.count(), typed ? 1 : 0);
        QVERIFY(!validated);
    }

    // Goes through the refusals in turn, without a name and then with a name in use, checks that
    // Escape can be declined, and ends with a template that is accepted and whose request is read
    // in full.
    void aPrescriptionIsSavedAsATemplate()
    {
        open();
        const QList<QString> names = {QStringLiteral("Ibuprofène 400 mg, comprimé pelliculé"),
                                      QStringLiteral("Paracétamol 1 g, comprimé effervescent")};
        for (const QString &name : names)
            state().addMedication(Medication::fromJson(Json::parse(medicationsJson(name))));
        // The first line gets no posology, which leaves its end date empty in the request checked
        // at the end.
        state().setPosology(1, QStringLiteral("1 comprimé 3 fois par jour pendant 5 jours"));
        state().saveLine(1);
        QTest::mouseClick(dialog->findChild<QToolButton *>("addTemplateButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MedicationTemplateDialog *>(QApplication::activeModalWidget()));
        auto *templateDialog = qobject_cast<MedicationTemplateDialog *>(QApplication::activeModalWidget());
        // The dialog may be deleted when it closes; the guard then becomes null, where the plain
        // pointer would dangle.
        QPointer<MedicationTemplateDialog> guard(templateDialog);

        // No name: the toast, nothing sent.
        QTest::mouseClick(templateDialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Veuillez choisir le nom du modèle")));
        // The missing name is caught before any request.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions/create")).isEmpty());

        // A name in use: refused, the dialog and the name stay, and a retry sends it again.
        auto *name = qobject_cast<QLineEdit *>(templateDialog->nameField()->editor());
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Cystite simple"));
        QTest::mouseClick(templateDialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Un modèle portant ce nom existe déjà")));
        QVERIFY(guard);
        QCOMPARE(name->text(), QStringLiteral("Cystite simple"));
        // The button stays busy until the refusal has been handled, and the next click needs it
        // free.
        QTRY_VERIFY(!templateDialog->validateButton()->isBusy());
        // Escape asks first; declining keeps the dialog and the name.
        answerNextQuestion(false);
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activeModalWidget() == templateDialog);
        // Gives a close that was wrongly queued the chance to happen before the dialog is checked.
        QTest::qWait(0);
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Cystite simple"));
        QTest::mouseClick(templateDialog->validateButton(), Qt::LeftButton);
        // The refused request and its retry. The refusal must not keep the same name from being
        // sent again.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions/create")).size(), 2);
        const Json retried = requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions/create")).last().json();
        QCOMPARE(QString::fromStdString(retried["model"].get<std::string>()), QStringLiteral("Cystite simple"));

        // Selected first, so that the new name replaces the refused one.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Antalgie"));
        QTRY_VERIFY(!templateDialog->validateButton()->isBusy());
        QTest::mouseClick(templateDialog->validateButton(), Qt::LeftButton);
        // Deleted or merely hidden, the dialog counts as closed.
        QTRY_VERIFY(!guard || !guard->isVisible());
        const RecordedRequest sent = requestsTo(QStringLiteral("/api/v1/ModelMedicalPrescriptions/create")).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        const OrderedJson body = OrderedJson::parse(sent.body.toStdString());
        QCOMPARE(body["model"].get<std::string>(), std::string("Antalgie"));
        QCOMPARE(body["lines"].size(), size_t(2));
        // No posology, no duration, and so an empty text for the end date.
        QCOMPARE(body["lines"][0]["endDate"].get<std::string>(), std::string());
        // "pendant 5 jours" counted from 5 March.
        QCOMPARE(body["lines"][1]["endDate"].get<std::string>(), std::string("2025-03-10"));
        QCOMPARE(body["lines"][0]["medication"]["denomination"].get<std::string>(), names[0].toStdString());
        // The medicine's id is sent twice, beside the medicine and inside it, and the two must
        // agree.
        QCOMPARE(body["lines"][1]["medicationId"].get<qint64>(), body["lines"][1]["medication"]["id"].get<qint64>());
    }

    // The template's creation is answered only after the client gave up; it
    // is validated again in the same dialog, or in one closed and opened
    // again over the same prescription: the practice has the template once,
    // and what was shown in between said its outcome was unknown.
    void aTimedOutTemplateValidatedAgainIsStoredOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    // When arrived is true, the server stored the template although the client saw no answer in
    // time; when false, the request never took effect. Either way the second validation must leave
    // exactly one template of that name.
    void aTimedOutTemplateValidatedAgainIsStoredOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString model = QStringLiteral("Entorse de la cheville");
        const QString creations = QStringLiteral("/api/v1/ModelMedicalPrescriptions/create");
        const auto stored = [&] {
            int count = 0;
            for (const StoredMedicationTemplate &item : fixture->server().practice().part<MedicationStore>().templates)
                count += item.title == model;
            return count;
        };
        open();
        const int line = state().addMedication(
            Medication::fromJson(Json::parse(medicationsJson(QStringLiteral("Paracétamol 1 g, comprimé effervescent")))));
        state().setPosology(line, QStringLiteral("1 comprimé 3 fois par jour pendant 3 jours"));
        state().saveLine(line);
        // Opens the template dialog and types the name. It returns null when no dialog appears,
        // which the callers check.
        const auto openTyped = [&]() -> MedicationTemplateDialog * {
            QTest::mouseClick(dialog->findChild<QToolButton *>("addTemplateButton"), Qt::LeftButton);
            if (!QTest::qWaitFor([] { return qobject_cast<MedicationTemplateDialog *>(QApplication::activeModalWidget()); }))
                return nullptr;
            auto *templates = qobject_cast<MedicationTemplateDialog *>(QApplication::activeModalWidget());
            typeText(templates->nameField()->editor(), model);
            return templates;
        };
        QPointer<MedicationTemplateDialog> templates = openTyped();
        QVERIFY(templates);
        // Set before the click, as it applies to the next creation.
        testing::answerNextTooLate(fixture->server(), "POST", creations, arrived);
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        // The button is busy as soon as the click returns, which gives the wait below something to
        // see end.
        QVERIFY(templates->validateButton()->isBusy());
        // The usual wait would be too short: this one lasts beyond the moment at which the client
        // gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!templates->validateButton()->isBusy(), testing::pastSilenceMs());
        // Kept now, because the second validation may put another toast in its place.
        const QString said = toastText();
        QVERIFY(templates && templates->isVisible());
        QCOMPARE(templates->nameField()->text(), model);
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const QString cancelled = testing::cancelDroppingTyping(templates->findChild<CancelEntryButton *>(), [&] { return !templates || !templates->isVisible(); });
            // The helper gives an empty text when the dialog closed as expected, and the reason
            // otherwise.
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            templates = openTyped();
            QVERIFY(templates);
        }
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(!templates || !templates->isVisible());
        QCOMPARE(stored(), 1);
        // If the first request arrived, the second validation sends no further creation, so the
        // total stays at one. If it did not, the creation is sent again and makes two.
        QCOMPARE(requestsTo(creations).size(), arrived ? 1 : 2);
        // The toast may say neither that it worked nor that it failed, since the client cannot
        // know.
        QVERIFY2(said.contains(QStringLiteral("Le modèle a peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création")), qPrintable(said));
        fixture->server().releaseHeld();
    }

    // Renewing copies ticked lines of earlier prescriptions into the current one, skips a medicine
    // it already holds, and marks the title a single time.
    void earlierLinesAreRenewedOnce()
    {
        // A patient with at least two saved prescriptions.
        auto &store = fixture->server().practice().part<MedicationStore>();
        int patientId = 0;
        QList<OrderedJson *> earlier;
        // Takes the first active patient with three or more earlier prescriptions.
        for (const StoredPatient *p : fixture->server().practice().part<PatientStore>().active()) {
            earlier = store.prescriptionsOf(p->id);
            if (earlier.size() >= 3) {
                patientId = p->id;
                break;
            }
        }
        // Still 0 when no patient qualifies.
        QVERIFY(patientId > 0);
        // The line already prescribed is that of the first earlier prescription's first drug.
        const OrderedJson firstLine = (*earlier[0])["lines"][0];
        MedicationPrescription given = savedPrescription();
        // The held line is given the medicine of an earlier one, so that ticking that earlier line
        // is a duplicate to be skipped.
        given.lines[0].medication.id = firstLine["medicationId"].get<qint64>();
        given.lines[0].medication.denomination = QString::fromStdString(firstLine["medicationName"].get<std::string>());
        given.title = QStringLiteral("Ordonnance médicamenteuse du 05/03/2025");
        // The dialog is built here rather than by open, which is tied to patient 1001.
        host.reset();
        host = std::make_unique<QWidget>();
        host->resize(900, 800);
        auto *layout = new QVBoxLayout(host.get());
        MedicationPrescriptionDialogParams params;
        params.patientId = patientId;
        params.prescription = given;
        params.onValidate = [this](MedicationPrescription p) { validated = std::move(p); };
        dialog = new MedicationPrescriptionDialog(std::move(params), host.get());
        layout->addWidget(dialog);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        QTest::mouseClick(dialog->findChild<QToolButton *>("renewButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget()));
        auto *renewal = qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget());
        QTRY_VERIFY(renewal->isLoaded());
        // The earlier prescriptions are fetched with a single request.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/patient/")).size(), 1);
        QVERIFY(renewal->list());
        QList<QCheckBox *> boxes = renewal->list()->checkBoxes();
        QVERIFY(boxes.size() >= 3);
        // Each row reads the drug's name over " " and its posology in italics.
        auto *subtitle = boxes[0]->parentWidget()->findChild<QLabel *>("renewalPosology");
        QVERIFY(subtitle);
        QCOMPARE(subtitle->text(), QStringLiteral(" ") + QString::fromStdString(firstLine["posology"].get<std::string>()));
        QVERIFY(subtitle->styleSheet().contains(QStringLiteral("italic")));
        // The first box is a line of the same drug as the one held; pick another drug's line too.
        QCheckBox *same = nullptr;
        QCheckBox *other = nullptr;
        QCheckBox *third = nullptr;
        // Picks three boxes of different medicines by their accessible names: the first for the
        // medicine already held, the first for another one, and the first for a medicine that is
        // neither of these.
        for (QCheckBox *box : boxes) {
            if (box->accessibleName() == given.lines[0].medication.denomination.value())
                same = same ? same : box;
            else if (!other)
                other = box;
            else if (!third && box->accessibleName() != other->accessibleName())
                third = box;
        }
        QVERIFY(same && other && third);
        same->click();
        // A tap on the row's text toggles its box as well.
        QTest::mouseClick(other->parentWidget()->findChild<QLabel *>("renewalPosology"), Qt::LeftButton);
        QVERIFY(other->isChecked());
        // Ticked then unticked: nothing of it is renewed.
        third->click();
        // The row around the box toggles it too, which takes the tick of the line above away
        // again.
        QTest::mouseClick(third->parentWidget(), Qt::LeftButton);
        QVERIFY(!third->isChecked());
        QCOMPARE(renewal->list()->ticked().size(), 2);
        // The list on screen and the state behind it must agree on the two ticked lines.
        QCOMPARE(RootStates::get<PrescriptionRenewalState>().selectedLines().size(), 2);
        // A copy, as the list goes away with the dialog. The second ticked line is the one that
        // will really be added.
        const PrescriptionSummaryLine old = renewal->list()->ticked().at(1);
        QTest::mouseClick(renewal->renewButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const MedicationPrescription &now = state().prescription();
        QCOMPARE(now.title, QStringLiteral("Ordonnance médicamenteuse du 05/03/2025 - Renouvellement"));
        // Two were ticked, but one is of the medicine already held: one line before plus one added
        // makes two.
        QCOMPARE(now.lines.size(), 2);
        const PrescriptionLine &added = now.lines[1];
        // The copy is a new line, with id 0, and belongs to the prescription being edited, not to
        // the one it came from.
        QCOMPARE(added.id, 0);
        QCOMPARE(added.renewable, 1);
        QCOMPARE(added.medicalPrescriptionId, given.id);
        QVERIFY(!added.isEditing);
        // The old prescription's dates and duration, unchanged.
        QCOMPARE(added.medication.id, old.medicationId);
        QCOMPARE(added.posology, old.posology);
        QCOMPARE(added.startDate, old.startDate);
        QCOMPARE(added.endDate, old.endDate);
        QCOMPARE(added.treatmentDuration, old.treatmentDuration);
        // The copied start date is not the clock's current day, so the dates really come from the
        // old line.
        QVERIFY(added.startDate != QStringLiteral("2025-03-05"));
        QCOMPARE(cardCount(), 2);

        // Renewed again with nothing ticked: the title is marked once only.
        QTest::mouseClick(dialog->findChild<QToolButton *>("renewButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget()));
        renewal = qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget());
        QTRY_VERIFY(renewal->isLoaded());
        // Renewing with nothing ticked is allowed; it adds no line, and the suffix already in the
        // title is not added again.
        QTest::mouseClick(renewal->renewButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(state().prescription().title, QStringLiteral("Ordonnance médicamenteuse du 05/03/2025 - Renouvellement"));
        QCOMPARE(state().prescription().lines.size(), 2);
    }

    // The two sides of the limit: 600 still gets the full page, 601 is the first width with the
    // side panel.
    void theMonographOpensBesideAbove600PixelsAndAsAFullPageOtherwise_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("600") << 600 << false;
        QTest::newRow("601") << 601 << true;
    }
    // The monograph goes to one of two places according to the page's width, and each row also
    // checks that the other place stays empty.
    void theMonographOpensBesideAbove600PixelsAndAsAFullPageOtherwise()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        // The dialog inside a page, as the consultation shows it.
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        MedicationPrescriptionDialogParams params;
        params.patientId = 1001;
        dialog = new MedicationPrescriptionDialog(std::move(params), body);
        layout->addWidget(dialog);
        // The sheet belongs to the page frame, so the plain host used by open would not do here.
        auto *page = new PageFrame(QStringLiteral("Consultation"), body);
        // The host takes the page over, and cleanup destroys it like any other.
        host.reset(page);
        host->resize(width, 800);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        state().addMedication(Medication::fromJson(Json::parse(medicationsJson(QStringLiteral("Amoxicilline 1 g, comprimé dispersible")))));
        QTRY_VERIFY(openEditor());
        auto *details = openEditor()->findChild<QAction *>("detailsAction");
        QVERIFY(details);
        details->trigger();
        if (beside) {
            QTRY_VERIFY(currentSidePanel());
            QVERIFY(currentSidePanel()->findChild<MedicationDetailsPanel *>());
            QVERIFY(!page->bottomSheet());
        } else {
            QTRY_VERIFY(page->bottomSheet());
            QVERIFY(qobject_cast<MedicationDetailsPanel *>(page->bottomSheet()));
            QVERIFY(!currentSidePanel());
        }
        // Searched from the host, so that the same lines serve both places.
        auto *panel = host->findChild<MedicationDetailsPanel *>();
        QTRY_VERIFY(panel->isLoaded());
        QVERIFY(panel->browser()->toPlainText().contains(QStringLiteral("Amoxicilline")));
        QTest::mouseClick(panel->findChild<QToolButton *>("closeDetailsButton"), Qt::LeftButton);
        // Looked up again at each poll, since the panel may be destroyed between two of them;
        // hidden or gone both count as closed.
        QTRY_VERIFY(!host->findChild<MedicationDetailsPanel *>() || !host->findChild<MedicationDetailsPanel *>()->isVisible());
    }

    // A monograph is text from the server that may name pictures; showing it must not fetch them.
    void aMonographLoadsNothingRemoteAndSaysWhenThereIsNone()
    {
        const QString base = fixture->server().baseUrl();
        // One picture in Markdown and one as raw HTML, as the two are written differently. The
        // sentence after them shows that the rest of the text is still displayed.
        const std::string markdown = ("# Amoxicilline\n\n![Schéma](" + base + "/images/schema.png)\n\n<img src=\""
                                      + base + "/images/raw.png\">\n\nPosologie usuelle : 1 g trois fois par jour.")
                                         .toStdString();
        fixture->server().fail("GET", QStringLiteral("/api/v1/medications/details/:id"),
                               Failure{.body = OrderedJson{{"success", true}, {"message", ""}, {"data", markdown}}, .times = 1});
        const Medication drug =
            Medication::fromJson(Json::parse(medicationsJson(QStringLiteral("Amoxicilline 1 g, comprimé dispersible"))));
        auto panel = std::make_unique<MedicationDetailsPanel>(drug);
        panel->resize(560, 700);
        panel->show();
        QTRY_VERIFY(panel->isLoaded());
        (void)panel->grab(); // laid out and painted: any picture would be asked for now
        // Leaves a fetch that was started the time to reach the server before the count is taken.
        QTest::qWait(150);
        QVERIFY(panel->browser()->toPlainText().contains(QStringLiteral("Posologie usuelle")));
        QCOMPARE(requestsTo(QStringLiteral("/images/")).size(), 0);

        // No monograph or an empty one: the same words. A refusal says it
        // failed instead (aFailedMonographIsAskedAgainByRetry).
        const QList<Failure> none = {Failure{.body = OrderedJson{{"success", true}, {"message", ""}, {"data", ""}}},
                                     Failure{.body = OrderedJson{{"success", true}, {"message", ""}, {"data", nullptr}}}};
        for (const Failure &failure : none) {
            fixture->server().fail("GET", QStringLiteral("/api/v1/medications/details/:id"), failure);
            // The new panel replaces the former one, so its text can only come from this round's
            // answer.
            panel = std::make_unique<MedicationDetailsPanel>(drug);
            panel->show();
            QTRY_VERIFY(panel->isLoaded());
            QCOMPARE(panel->browser()->toPlainText().trimmed(), QStringLiteral("Aucune information disponible"));
        }
    }

    // A notice that could not be read says why, never that there is none,
    // with "Réessayer"; the click asks again, shows the grey block while the
    // answer is held, then the notice.
    void aFailedMonographIsAskedAgainByRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // in the reason under the title, or "" for the title alone
        // A refusal in the back-end's words; a breakdown in the frame's.
        QTest::newRow("refused with its messages") << 404 << QStringLiteral("Erreur simulée du serveur");
        QTest::newRow("server error") << 500 << QStringLiteral("HTTP 500");
        // Without a body there is no reason to give, so the title stands alone.
        QTest::newRow("204 without body") << 204 << QString();
    }
    // Follows the panel through its three states, failed, loading, then loaded, with the retry
    // held at the server so that the middle one can be looked at.
    void aFailedMonographIsAskedAgainByRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString route = QStringLiteral("/api/v1/medications/details/:id");
        fixture->server().fail("GET", route, Failure{.status = status});
        const Medication drug =
            Medication::fromJson(Json::parse(medicationsJson(QStringLiteral("Amoxicilline 1 g, comprimé dispersible"))));
        auto panel = std::make_unique<MedicationDetailsPanel>(drug);
        panel->resize(560, 700);
        panel->show();
        // The checks below rely on isVisible, so the panel must really be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        RemoteView *remote = panel->findChild<RemoteView *>();
        QVERIFY(remote);
        QTRY_COMPARE(remote->state(), RemoteState::failed);
        // The text area is hidden, so a failure cannot be read as an empty monograph.
        QVERIFY(!panel->browser()->isVisible());
        auto *title = remote->errorView()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"));
        QVERIFY(title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("Impossible de charger la notice"));
        // The reason's label is hidden when there is none, instead of leaving a blank line.
        QCOMPARE(remote->errorView()->messageLabel()->isVisible(), !message.isEmpty());
        // An empty text is contained in any message, so for the 204 row the check above is the one
        // that counts.
        QVERIFY2(remote->errorView()->message().contains(message), qPrintable(remote->errorView()->message()));
        QPushButton *retry = remote->errorView()->retryButton();
        QVERIFY(retry->isVisible());

        // The failure is removed before the hold is set, so the retry is delayed and not refused.
        fixture->server().clearFailures();
        fixture->server().fail("GET", route, Failure{.held = true});
        // From here the requests counted are those of the retry alone.
        fixture->server().clearRequests();
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // The retry asks for the same medicine.
        QCOMPARE(fixture->server().requests().last().rawPath,
                 QByteArray("/api/v1/medications/details/") + QByteArray::number(drug.id));
        QCOMPARE(remote->state(), RemoteState::loading);
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("detailsPlaceholder"))->isVisible());
        QCOMPARE(remote->loadingText(), QStringLiteral("Chargement de la notice…"));
        QVERIFY(!remote->errorView()->isVisible());
        // A request on its way must not pass for a loaded monograph.
        QVERIFY(!panel->isLoaded());

        // The hold is lifted first, so that no further request is caught, and the answer already
        // held is released after it.
        fixture->server().clearFailures();
        fixture->server().releaseHeld();
        QTRY_VERIFY(panel->isLoaded());
        QCOMPARE(remote->state(), RemoteState::loaded);
        QVERIFY(panel->browser()->isVisible());
        QVERIFY(panel->browser()->toPlainText().contains(QStringLiteral("Amoxicilline")));
        // One click, one request.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/medications/details/")).size(), 1);
    }

    void theRenewalSaysWhenThereIsNothingOrAFailure_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << R"({"success": true, "data": []})" << "Aucune prescription médicale trouvée";
        // The expected text has a no-break space before the colon, so an ordinary space would not
        // match.
        QTest::newRow("refused") << R"({"success": false, "message": "Dossier verrouillé", "data": null})"
                                 << QStringLiteral("Erreur\u00a0: Dossier verrouillé");
    }
    // An empty list and a refusal must read differently: the first gives a plain message in the
    // content, the second an error with a retry.
    void theRenewalSaysWhenThereIsNothingOrAFailure()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        // Set before the renewal dialog opens, as it asks for the list by itself.
        fixture->server().fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/patient/:id"),
                               Failure{.body = OrderedJson::parse(body.toStdString())});
        open();
        QTest::mouseClick(dialog->findChild<QToolButton *>("renewButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget()));
        auto *renewal = qobject_cast<PrescriptionRenewalDialog *>(QApplication::activeModalWidget());
        // Loaded here means that an answer was handled; it becomes true for a refusal as well.
        QTRY_VERIFY(renewal->isLoaded());
        // The branch is chosen by looking for this exact text in the row's body, so a row written
        // with other spacing would take the wrong one.
        if (body.contains(QLatin1String("\"success\": false"))) {
            // A failed list says it failed, with "Réessayer", and renews nothing.
            QCOMPARE(renewal->remoteView()->state(), RemoteState::failed);
            QCOMPARE(renewal->remoteView()->errorView()->message(), message);
            QVERIFY(renewal->remoteView()->errorView()->retryButton()->isVisible());
            // Nothing was loaded, so there is nothing that could be renewed.
            QVERIFY(!renewal->renewButton()->isEnabled());
        } else {
            QCOMPARE(renewal->content()->findChild<QLabel *>("renewalMessage")->text(), message);
        }
        // Escape asks as "Annuler" does, then closes.
        answerNextQuestion(true);
        QTest::keyClick(renewal, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

private:
    // Gives a stored medicine as text, which callers parse into a Medication. The name must be
    // exactly that of a stored medicine, as the result of the lookup is used without a check.
    std::string medicationsJson(const QString &name)
    {
        return fixture->server().practice().part<MedicationStore>().medicationNamed(name)->dump();
    }
};

QTEST_MAIN(TestMedicationDialog)
#include "tst_medication_dialog.moc"

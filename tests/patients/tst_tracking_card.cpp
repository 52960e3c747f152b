// The tracking card of a consultation, its add-value dialog and the chart,
// clicked and typed for real against the stand-in.
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/tracking/TrackingChartView.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingRules.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/tracking/TrackingValueField.h"
#include "patients/tracking/TrackingValueFormState.h"
#include "patients/tracking/TrackingValuesState.h"
#include "standin/PatientStore.h"
#include "standin/TrackingStore.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace patienttests;
using namespace standin;

namespace {

// Replaces the content of a line edit through key events, so that the field filters and reports
// the input as it would for a person. The old text is selected and erased first, so an empty text
// simply clears the field. A failed QVERIFY leaves only this helper; the calling test goes on.
void typeInto(QWidget *editor, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Reads the labels from the rows in the order the card holds them, so comparing the result with a
// list checks the order and the number of rows as well as the names.
QStringList shownDescriptions(TrackingDataCard *card)
{
    QStringList out;
    for (QWidget *row : card->rows())
        out << card->fieldOf(row)->params().label;
    return out;
}

} // namespace

class TestTrackingCard : public QObject
{
    Q_OBJECT

private:
    // Declared before window, so that members destroyed in reverse order take the widgets down
    // before the server they talk to. cleanup keeps the same order explicitly.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<QWidget> window;
    int patientId = 0;

    TrackingValuesState &state() { return RootStates::get<TrackingValuesState>(); }
    // The back-end's own records, reached without a request: tests seed series through it and
    // check what a request really changed. The reference is valid only as long as fixture lives.
    TrackingStore &store() { return fixture->server().practice().part<TrackingStore>(); }

    // Puts a card in a new shown window, which owns it: the returned pointer dies with the next
    // call or with cleanup. Without values the card asks the server for proposals; with values it
    // shows those and sends no such request.
    TrackingDataCard *showCard(const TrackingDataValues &values = {}, QSize size = {1100, 760})
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        auto *card = new TrackingDataCard(patientId, values, window.get());
        layout->addWidget(card);
        layout->addStretch(1);
        window->show();
        // On failure QVERIFY expands to a bare return, which a function returning a pointer cannot
        // contain. The lambda gives it a void function to leave; the failure is still recorded,
        // but the helper goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return card;
    }

    // A card over an empty consultation whose proposals came.
    TrackingDataCard *showProposals()
    {
        TrackingDataCard *card = showCard();
        // Waiting for the four proposed rows here lets a test index rows 0 to 3 straight away, and
        // keeps a late answer from changing the list in the middle of a test.
        [&] { QTRY_COMPARE(card->rows().size(), 4); }();
        return card;
    }

    // Clicks the card's add button and returns the dialog once it is visible. If it does not come
    // in time, the failure is recorded and the pointer may be null.
    TrackingValueDialog *openDialog(TrackingDataCard *card)
    {
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        TrackingValueDialog *dialog = nullptr;
        // The assignment sits inside the condition so that each poll asks for the current dialog
        // again.
        [&] { QTRY_VERIFY((dialog = TrackingValueDialog::current()) && dialog->isVisible()); }();
        return dialog;
    }

    // Types a description, takes the first suggestion, types a value, then saves.
    void addThroughDialog(TrackingDataCard *card, const QString &description, const QString &value)
    {
        TrackingValueDialog *dialog = openDialog(card);
        AutocompleteField *field = dialog->descriptionField();
        typeInto(field->editor(), description);
        // Suggestions come some time after the typing. The pointer is tested first, so that rows()
        // is not called on a list that does not exist yet.
        QTRY_VERIFY(field->suggestions() && !field->suggestions()->rows().isEmpty());
        QTest::mouseClick(field->suggestions()->rows().first(), Qt::LeftButton);
        // An id above 0 means an existing definition was chosen; a name that was merely typed has
        // id 0. Saving before the choice has landed would take the path that creates a definition.
        QTRY_VERIFY(RootStates::get<TrackingValueFormState>().definition->id > 0);
        typeInto(dialog->valueField()->editor(), value);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The dialog closes only when the value was taken; a refusal leaves it open with its
        // message. Waiting here also lets the next call open a new dialog instead of finding this
        // one.
        QTRY_VERIFY(!TrackingValueDialog::current());
    }

private Q_SLOTS:
    // Qt Test runs this before every test and every data row, so each row gets its own server and
    // patient data. The fixture comes first because the sign-in and the patient both need its
    // server.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        // Drops the values and the half-filled form an earlier test may have left in the states.
        state().reset();
        RootStates::get<TrackingValueFormState>().reset();
    }
    // Runs after a failed test too, when a dialog may still be open. The window and its card go
    // before the server they talk to, and the state is emptied while the server still exists.
    void cleanup()
    {
        if (TrackingValueDialog *dialog = TrackingValueDialog::current())
            dialog->close();
        window.reset();
        state().reset();
        fixture.reset();
    }

    // Each row gives the keys typed and the text that must remain. A refused key is dropped alone
    // and the ones after it still count: "1.2.3" loses its second point and becomes "1.23".
    void theFieldTakesNumbersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "72" << "72";
        QTest::newRow("comma becomes a point") << "72,5" << "72.5";
        QTest::newRow("minus first") << "-3" << "-3";
        QTest::newRow("letters refused") << "7a" << "7";
        QTest::newRow("second point refused") << "1.2.3" << "1.23";
    }
    void theFieldTakesNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Collects each text the field reports to its owner, in order; the last entry is what the
        // owner would hold.
        QStringList changes;
        TrackingValueField field(false, [&changes](const QString &t) { changes << t; }, QString(), QStringLiteral("Poids"));
        field.show();
        typeInto(field.editor(), typed);
        QCOMPARE(field.text(), kept);
        // The owner must get the corrected text, not the keys: for "72,5" the last report is
        // "72.5".
        QCOMPARE(changes.last(), kept);
        // Emptied, the field says so: its owner holds no value any more.
        typeInto(field.editor(), QString());
        QCOMPARE(changes.last(), QString());
    }

    // The rows sit on both sides of the limit. At 599 the content takes the whole width; from 600
    // on the expected widths are 45 percent of the window: 600 gives 270 and 1280 gives 576.
    void theDialogTakesItsShareOfTheWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("content");
        QTest::newRow("599") << 599 << 599;
        QTest::newRow("600") << 600 << 270;
        QTest::newRow("1280") << 1280 << 576;
    }
    void theDialogTakesItsShareOfTheWindow()
    {
        QFETCH(int, window);
        QFETCH(int, content);
        QCOMPARE(TrackingValueDialog::contentWidth(window), content);
    }

    // Follows one card from its proposals through typing, the computed index and a cleared value,
    // checking the screen and the state side by side.
    void proposalsComeAsEditableRows()
    {
        TrackingDataCard *card = showProposals();
        QCOMPARE(shownDescriptions(card), (QStringList{"Poids", "Taille", "IMC", "Tension artérielle systolique"}));
        // "IMC" follows the weight and the height: read-only.
        QVERIFY(card->fieldOf(card->rows()[2])->params().readOnly);
        QVERIFY(!card->fieldOf(card->rows()[0])->params().readOnly);
        QCOMPARE(card->rows()[0]->findChild<QLabel *>("trackingUnit")->text(), QStringLiteral("kg"));
        QCOMPARE(card->rows()[0]->findChild<TrackingChartButton *>()->toolTip(),
                 QStringLiteral("Afficher le graphique des données de suivi"));
        // Typing goes straight into the value; leaving the field brings the index along.
        typeInto(card->fieldOf(card->rows()[0])->editor(), QStringLiteral("70"));
        typeInto(card->fieldOf(card->rows()[1])->editor(), QStringLiteral("175"));
        // The fourth row plays no part in the index. Focusing it serves to leave the height field,
        // which ends the edit.
        card->fieldOf(card->rows()[3])->editor()->setFocus();
        // 70 / (1.75 × 1.75) is 22.857, rounded to 22.86. The state keeps a decimal point, the
        // field shows a comma.
        QTRY_COMPARE(state().values[2].value, QStringLiteral("22.86"));
        QTRY_COMPARE(card->fieldOf(card->rows()[2])->text(), QStringLiteral("22,86"));
        // A cleared field carries no value: it is not saved with its old one.
        typeInto(card->fieldOf(card->rows()[0])->editor(), QString());
        // Checked without waiting: a keystroke reaches the state at once, whereas the index
        // follows later.
        QCOMPARE(state().values[0].value, QString());
        // The row stays in state().values with an empty value; consultationValues() is the list
        // that leaves it out.
        for (const TrackingDataValue &saved : state().consultationValues())
            QVERIFY(saved.trackingData->description != QStringLiteral("Poids"));
        // "Données biométriques" leaves the list alone.
        card->menuButton()->menu()->findChild<QAction *>("biomechanicalAction")->trigger();
        QCOMPARE(card->rows().size(), 4);
    }

    // Proposals that could not be read are not a consultation without
    // values: the card says they failed and asks again when told to.
    void failedProposalsSaySoAndAreAskedAgain()
    {
        // The failure is set on the route with its placeholder, while requestsTo below is given
        // the beginning of the real path.
        const QString route = QStringLiteral("/api/v1/trackingdata/patient/:id/new-consultation");
        // Must be in place before the card exists, since showing an empty card is what sends the
        // request. With times at 1 only the first answer fails, so the retry gets the real
        // proposals.
        fixture->server().fail("GET", route, Failure{.status = 500, .times = 1});
        TrackingDataCard *card = showCard();
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 1);
        auto *failure = card->findChild<LoadErrorView *>();
        QTRY_VERIFY2(failure && failure->isVisible(), "the failure is not said");
        QVERIFY(!card->findChild<QLabel *>(QStringLiteral("trackingEmpty"))->isVisible());
        QCOMPARE(failure->retryButton()->text(), QStringLiteral("Réessayer"));
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(card->rows().size(), 4);
        QVERIFY(!failure->isVisible());
        // The failed request and the retry make two. A card that asked again by itself would make
        // more.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 2);
    }

    // The index follows what it comes from: a weight or a height cleared or
    // unreadable leaves it empty, on screen and in what the consultation saves.
    void anIndexThatCannotBeComputedIsEmpty_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::newRow("height cleared") << 1 << QString();
        QTest::newRow("weight cleared") << 0 << QString();
        QTest::newRow("height of nothing but zero") << 1 << "0";
    }
    void anIndexThatCannotBeComputedIsEmpty()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        TrackingDataCard *card = showProposals();
        typeInto(card->fieldOf(card->rows()[0])->editor(), QStringLiteral("70"));
        typeInto(card->fieldOf(card->rows()[1])->editor(), QStringLiteral("175"));
        card->fieldOf(card->rows()[3])->editor()->setFocus();
        // The index must be filled first: if it had been empty from the start, finding it empty
        // below would prove nothing.
        QTRY_COMPARE(card->fieldOf(card->rows()[2])->text(), QStringLiteral("22,86"));
        // Only one of the two fields is spoiled; the other keeps its value, so the index has to
        // give way even when half of its input is still good.
        typeInto(card->fieldOf(card->rows()[row])->editor(), typed);
        card->fieldOf(card->rows()[3])->editor()->setFocus();
        QTRY_COMPARE(card->fieldOf(card->rows()[2])->text(), QString());
        // Screen and state are checked separately, since a field that is merely blanked could
        // leave the old 22.86 behind to be saved.
        QCOMPARE(state().values[2].value, QString());
        for (const TrackingDataValue &saved : state().consultationValues())
            QVERIFY(saved.trackingData->description != QStringLiteral("IMC"));
        // Typed again, it comes back.
        typeInto(card->fieldOf(card->rows()[row])->editor(), row == 0 ? QStringLiteral("70") : QStringLiteral("175"));
        card->fieldOf(card->rows()[3])->editor()->setFocus();
        QTRY_COMPARE(card->fieldOf(card->rows()[2])->text(), QStringLiteral("22,86"));
    }

    // Builds the weight, height and index rows one after the other through the dialog, then
    // removes the height to see the index leave with it.
    void weightAndHeightThroughTheDialogAddTheIndex()
    {
        TrackingDataCard *card = showCard();
        // The proposals have to arrive before the list is cleared; otherwise their answer could
        // fill it again afterwards.
        QTRY_COMPARE(card->rows().size(), 4);
        // A consultation with nothing proposed: start from an empty list.
        state().values.clear();
        // The list was changed directly, so the card learns of it only through this call.
        state().notify();
        QTRY_COMPARE(card->rows().size(), 0);
        addThroughDialog(card, QStringLiteral("Poids"), QStringLiteral("70"));
        // One measure alone must not bring the index; it appears after the second one.
        QTRY_COMPARE(shownDescriptions(card), QStringList{"Poids"});
        addThroughDialog(card, QStringLiteral("Taille"), QStringLiteral("175"));
        QTRY_COMPARE(shownDescriptions(card), (QStringList{"Poids", "Taille", "IMC"}));
        QCOMPARE(card->fieldOf(card->rows()[2])->text(), QStringLiteral("22,86"));
        // The index was not typed by anyone, yet it is a full row filed under its own definition,
        // number 3.
        QCOMPARE(state().values[2].trackingDataId, 3);
        // Deleting the height asks first, then takes the index along, without a request for unsaved rows.
        fixture->server().clearRequests();
        // Arms the answer to the confirmation before the click that raises it.
        answerNextQuestion(true);
        QTest::mouseClick(card->deleteButtonOf(card->rows()[1]), Qt::LeftButton);
        QTRY_COMPARE(shownDescriptions(card), QStringList{"Poids"});
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/trackingdata-value/")).isEmpty());
    }

    // The name is already among the rows of the card, so the dialog can refuse it without asking
    // the server.
    void aDuplicateIsRefusedInTheDialog()
    {
        TrackingDataCard *card = showProposals();
        fixture->server().clearRequests();
        TrackingValueDialog *dialog = openDialog(card);
        // The row is called "Poids", so the comparison has to ignore case. No suggestion is taken,
        // which leaves the name as a new one that would otherwise be sent for creation.
        typeInto(dialog->descriptionField()->editor(), QStringLiteral("POIDS"));
        typeInto(dialog->valueField()->editor(), QStringLiteral("70"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The guillemets with their non-breaking spaces belong to the dialog's own message. The
        // back-end's refusal, checked in the next test, has straight quotes, so the two cannot be
        // confused.
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("La donnée de suivi «\u00a0POIDS\u00a0» existe déjà"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->descriptionField()->text(), QStringLiteral("POIDS"));
        // No creation request at all: the refusal came before anything was sent.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).isEmpty());
        QCOMPARE(card->rows().size(), 4);
    }

    // A name the consultation does not hold but the back-end already knows is
    // refused there (409): the dialog shows the back-end's own reason.
    void theBackEndsRefusalOfAKnownNameIsShown()
    {
        TrackingDataCard *card = showProposals();
        const QString typed = QStringLiteral("tsh"); // "TSH" is a definition of the back-end
        // Checks the premise of the test: if the seed no longer held this definition, the back-end
        // would accept the name and the failure further down would be hard to understand.
        QVERIFY(store().findDefinition(9) && store().findDefinition(9)->description == QStringLiteral("TSH"));
        TrackingValueDialog *dialog = openDialog(card);
        typeInto(dialog->descriptionField()->editor(), typed);
        typeInto(dialog->valueField()->editor(), QStringLiteral("12"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Waits for whatever message comes first, then compares it exactly, so a wrong message
        // shows up as a difference in text rather than as a timeout.
        QTRY_VERIFY(!dialog->errorLabel()->text().isEmpty());
        // The back-end quotes the name as it was typed, "tsh", and not as its definition is
        // written.
        QCOMPARE(dialog->errorLabel()->text(), QStringLiteral("La donnée de suivi \"%1\" existe déjà").arg(typed));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->descriptionField()->text(), typed);
        // Unlike a duplicate within the consultation, this one had to reach the server, and just
        // once.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).size(), 1);
        QCOMPARE(card->rows().size(), 4);
    }

    void aValueMustBeANumberForKnownDefinitionsToo()
    {
        TrackingDataCard *card = showProposals();
        TrackingValueDialog *dialog = openDialog(card);
        AutocompleteField *description = dialog->descriptionField();
        typeInto(description->editor(), QStringLiteral("Freq"));
        QTRY_VERIFY(description->suggestions() && !description->suggestions()->rows().isEmpty());
        QTest::mouseClick(description->suggestions()->rows().first(), Qt::LeftButton);
        // "Freq", typed without its accent, must still find "Fréquence cardiaque", which is
        // definition 5.
        QTRY_COMPARE(RootStates::get<TrackingValueFormState>().definition->id, 5);
        // A chosen definition keeps its unit: the list is not offered.
        QVERIFY(!dialog->unitDropdown()->isEnabled());
        QCOMPARE(dialog->unitDropdown()->comboBox()->currentText(), QStringLiteral("bpm"));
        // The field lets a lone minus through because it may begin a negative number. Whether the
        // text is a number can therefore be decided only on saving.
        typeInto(dialog->valueField()->editor(), QStringLiteral("-"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("La valeur doit être un nombre"));
        QVERIFY(dialog->isVisible());
        // The dialog stays usable after the refusal: the value is corrected in place and the
        // chosen definition is still the one saved.
        typeInto(dialog->valueField()->editor(), QStringLiteral("72"));
        fixture->server().clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(card->rows().size(), 5);
        // Filed under the chosen definition; nothing created.
        QCOMPARE(state().values.last().trackingDataId, 5);
        QCOMPARE(state().values.last().value, QStringLiteral("72"));
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).isEmpty());
        QTRY_VERIFY(!TrackingValueDialog::current());
    }

    // A value typed, then erased, is no value: the dialog asks for one.
    void anErasedValueIsNotSaved()
    {
        TrackingDataCard *card = showProposals();
        TrackingValueDialog *dialog = openDialog(card);
        typeInto(dialog->descriptionField()->editor(), QStringLiteral("Acide urique"));
        // A valid value comes first, so the test would notice a form that kept "1.2" after the
        // field was emptied.
        typeInto(dialog->valueField()->editor(), QStringLiteral("1.2"));
        typeInto(dialog->valueField()->editor(), QString());
        fixture->server().clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // An empty value has its own message, different from the one for a text that is not a
        // number.
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("La valeur est obligatoire"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(card->rows().size(), 4);
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).isEmpty());
    }

    // A choice is tied to the exact name. Once the text is edited, the form must let go of
    // definition 5, or the value would be saved under a name the user no longer sees.
    void typingAfterAChoiceMakesANewDefinition()
    {
        TrackingDataCard *card = showProposals();
        TrackingValueDialog *dialog = openDialog(card);
        AutocompleteField *description = dialog->descriptionField();
        typeInto(description->editor(), QStringLiteral("Freq"));
        QTRY_VERIFY(description->suggestions() && !description->suggestions()->rows().isEmpty());
        QTest::mouseClick(description->suggestions()->rows().first(), Qt::LeftButton);
        QTRY_COMPARE(RootStates::get<TrackingValueFormState>().definition->id, 5);
        description->editor()->setFocus();
        // Puts the cursor at the end without selecting, so that the keys extend the chosen name.
        // typeInto would erase it first.
        description->editor()->end(false);
        QTest::keyClicks(description->editor(), QStringLiteral(" au repos"));
        // Zero marks a definition still to be created. It is checked without waiting, as the edit
        // itself must undo the choice.
        QCOMPARE(RootStates::get<TrackingValueFormState>().definition->id, 0);
        // The unit was locked by the choice; a new definition needs one of its own, so the list
        // opens again.
        QVERIFY(dialog->unitDropdown()->isEnabled());
        typeInto(dialog->valueField()->editor(), QStringLiteral("64"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(card->rows().size(), 5);
        const TrackingDataValue &added = state().values.last();
        QCOMPARE(added.trackingData->description, QStringLiteral("Fréquence cardiaque au repos"));
        QVERIFY(added.trackingDataId > 100);
        // The id in the state must be the one the back-end gave the new definition, so looking it
        // up there has to return the full typed name.
        QCOMPARE(store().findDefinition(added.trackingDataId)->description, QStringLiteral("Fréquence cardiaque au repos"));
        // The definition chosen at first must keep its name: the edit creates a second one and
        // does not rename it.
        QCOMPARE(store().findDefinition(5)->description, QStringLiteral("Fréquence cardiaque"));
    }

    void aDoubleClickCreatesOneDefinition()
    {
        TrackingDataCard *card = showProposals();
        // The answer is held back until releaseHeld, which keeps the first request open while the
        // second click is made. Nothing else is set, so once released the creation succeeds.
        fixture->server().fail("POST", QStringLiteral("/api/v1/TrackingData/add-trackingdata"), Failure{.held = true});
        const qsizetype before = store().definitions.size();
        TrackingValueDialog *dialog = openDialog(card);
        typeInto(dialog->descriptionField()->editor(), QStringLiteral("Saturation O2"));
        // The units read as a person writes them; the index is what travels.
        QComboBox *units = dialog->unitDropdown()->comboBox();
        // One entry per unit, in the order of the enum, so an index in the list is also the value
        // of the unit.
        QCOMPARE(units->count(), enums::count<TrackingDataType>());
        QCOMPARE(units->itemText(enums::index(TrackingDataType::kgm2)), QStringLiteral("kg/m²"));
        QCOMPARE(units->itemText(enums::index(TrackingDataType::gL)), QStringLiteral("g/L"));
        QCOMPARE(units->itemText(enums::index(TrackingDataType::C)), QStringLiteral("°C"));
        QCOMPARE(units->itemText(enums::index(TrackingDataType::Percent)), QStringLiteral("%"));
        dialog->unitDropdown()->comboBox()->setCurrentIndex(enums::index(TrackingDataType::Percent));
        // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the signal is sent by hand.
        Q_EMIT dialog->unitDropdown()->comboBox()->activated(enums::index(TrackingDataType::Percent));
        typeInto(dialog->valueField()->editor(), QStringLiteral("97"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The button must be disabled within the first click, before any answer. Waiting for the
        // server would leave time for a second request.
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The request has to be held before releaseHeld is called, or there would be nothing to
        // let go.
        QTRY_VERIFY(fixture->server().heldCount() >= 1);
        fixture->server().releaseHeld();
        QTRY_COMPARE(card->rows().size(), 5);
        // The stored definitions and the recorded requests are counted separately: one click too
        // many must neither create nor even ask twice.
        QCOMPARE(store().definitions.size(), before + 1);
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).size(), 1);
        QCOMPARE(store().definitions.last().unit, enums::index(TrackingDataType::Percent));
        QCOMPARE(card->rows().last()->findChild<QLabel *>("trackingUnit")->text(), QStringLiteral("%"));
    }

    // A new definition's creation is answered only after the client gave up;
    // it is saved again from the same dialog, or from one closed and opened
    // again: the practice has the definition once, the consultation the value
    // once, and what was shown in between said the outcome was unknown.
    void aTimedOutDefinitionSavedAgainIsCreatedOnce_data()
    {
        // The rows set two flags: arrived, whether the practice stored the definition although its
        // answer came too late, and reopened, whether the second attempt is made from a new
        // dialog.
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    void aTimedOutDefinitionSavedAgainIsCreatedOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString typed = QStringLiteral("Tour de taille");
        // Each comparison adds 0 or 1, so the result is the number of definitions with exactly the
        // typed name.
        const auto stored = [&] {
            int count = 0;
            for (const auto &definition : store().definitions)
                count += definition.description == typed;
            return count;
        };
        TrackingDataCard *card = showProposals();
        // Used for the first attempt and for the reopened dialog, so both enter exactly the same
        // name and value.
        const auto openTyped = [&] {
            TrackingValueDialog *dialog = openDialog(card);
            typeInto(dialog->descriptionField()->editor(), typed);
            typeInto(dialog->valueField()->editor(), QStringLiteral("88"));
            return dialog;
        };
        TrackingValueDialog *dialog = openTyped();
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/TrackingData/add-trackingdata"),
                                   arrived);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->saveButton()->isBusy());
        // The client has to give up by itself here, so the wait is given its own limit instead of
        // the default one of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->saveButton()->isBusy(), testing::pastSilenceMs());
        // Read now but compared at the end, because by then the second save may have replaced or
        // removed the message.
        const QString said = toastText();
        // An unknown outcome keeps the same dialog open with its text, and no row is added until
        // the definition is certain.
        QVERIFY(TrackingValueDialog::current() == dialog);
        QCOMPARE(dialog->descriptionField()->text(), typed);
        QCOMPARE(card->rows().size(), 4);
        // The case that matters is arrived: the practice already has the definition while the
        // client knows nothing of it.
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            testing::answerNextQuestion(true);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!TrackingValueDialog::current());
            // The new dialog starts without the memory of its widgets, so what is known of the
            // first attempt has to come from elsewhere for the name not to be created twice.
            dialog = openTyped();
        }
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!TrackingValueDialog::current());
        QCOMPARE(stored(), 1);
        // If the first request arrived, the second save must find the definition without sending
        // another creation, so the total stays 1. If it was lost, the first request and its
        // repetition make 2.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/add-trackingdata")).size(),
                 arrived ? 1 : 2);
        QTRY_COMPARE(card->rows().size(), 5);
        QCOMPARE(shownDescriptions(card).count(typed), 1);
        // The value must point at the definition the practice really holds, whichever of the two
        // attempts created it.
        QCOMPARE(store().findDefinition(state().values.last().trackingDataId)->description, typed);
        // The text must say that the value may already be saved. Announcing a plain failure, as
        // the next check excludes, would be untrue when the request had arrived.
        QVERIFY2(said.contains(QStringLiteral("La donnée de suivi a peut-être déjà été enregistrée")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de l'ajout")), qPrintable(said));
        // Lets go of any answer still held back before cleanup takes the server down.
        fixture->server().releaseHeld();
    }

    // What the card adds after a read of its own (the biological
    // measurements, the body-mass index) says it is on its way, then, when
    // the read failed, says so with "Réessayer"; the rows stay as they were
    // until a retry brings what was asked for.
    void anAdditionOnItsWayOrFailedSaysSo_data()
    {
        // Two kinds of addition, each with two ways to fail: an error status, and a body that
        // cannot be parsed. Both failures must look the same to the user.
        QTest::addColumn<bool>("biological");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("loading");
        QTest::newRow("biological measurements, status 500")
            << true << false << QStringLiteral("Chargement des données biologiques…");
        QTest::newRow("biological measurements, a body that is not JSON")
            << true << true << QStringLiteral("Chargement des données biologiques…");
        QTest::newRow("body-mass index, status 500")
            << false << false << QStringLiteral("Recherche de l'indice de masse corporelle…");
        QTest::newRow("body-mass index, a body that is not JSON")
            << false << true << QStringLiteral("Recherche de l'indice de masse corporelle…");
    }
    void anAdditionOnItsWayOrFailedSaysSo()
    {
        QFETCH(bool, biological);
        QFETCH(bool, malformed);
        QFETCH(QString, loading);
        TrackingDataCard *card = showProposals();
        Failure failure;
        // Held back first, so that the loading text can be seen before the failure is delivered.
        failure.held = true;
        if (malformed)
            failure.malformedBody = true;
        else
            failure.status = 500;
        QAction *action = card->menuButton()->menu()->findChild<QAction *>("biologicalAction");
        QStringList before;
        if (biological) {
            fixture->server().fail("GET", QStringLiteral("/api/v1/TrackingData/biological"), failure);
            before = shownDescriptions(card);
            action->trigger();
        } else {
            // A consultation that starts empty: the weight, then the height.
            state().values.clear();
            // Makes the card drop its proposals, so that the index is not there already and has to
            // be looked up.
            state().notify();
            QTRY_COMPARE(card->rows().size(), 0);
            addThroughDialog(card, QStringLiteral("Poids"), QStringLiteral("70"));
            // The dialog's own suggestions use the same route. Limiting the failure to this path
            // lets "Taille" be suggested as usual and stops only the lookup of the index.
            failure.onlyPath = QStringLiteral("/api/v1/trackingdata/autocomplete/IMC");
            fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/autocomplete/:text"), failure);
            addThroughDialog(card, QStringLiteral("Taille"), QStringLiteral("175"));
            // Both typed rows must stand while the index is still awaited; it may not hold them
            // up.
            before = QStringList{QStringLiteral("Poids"), QStringLiteral("Taille")};
        }
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QStringList waiting;
        // Collects the text of each view that is visibly loading. Comparing the whole list with a
        // single text also proves that only one wait is announced.
        for (RemoteView *view : RemoteView::unsettledIn(card))
            if (view->state() == RemoteState::loading && view->pendingView()->isVisible())
                waiting << view->loadingText();
        QCOMPARE(waiting, QStringList{loading});
        if (biological)
            QVERIFY(!action->isEnabled());

        fixture->server().releaseHeld();
        RemoteView *failed = nullptr;
        // On an empty list value(0) gives a null pointer, which the condition tests first, so it
        // can be polled until a view has failed.
        QTRY_VERIFY((failed = RemoteView::unsettledIn(card).value(0)) && failed->state() == RemoteState::failed);
        QVERIFY(failed->errorView()->isVisible());
        QVERIFY(failed->errorView()->retryButton()->isVisible());
        QCOMPARE(failed->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
        // The failure must neither remove rows nor add half of what was asked for.
        QCOMPARE(shownDescriptions(card), before);
        if (biological)
            QVERIFY(action->isEnabled());

        // The failure was set without a number of times, so it has to be cleared before the click
        // or it could meet the retry as well.
        fixture->server().clearFailures();
        QTest::mouseClick(failed->errorView()->retryButton(), Qt::LeftButton);
        // The number of biological rows depends on the seed, so growth is enough there; the index
        // adds exactly one known row.
        if (biological)
            QTRY_VERIFY(card->rows().size() > before.size());
        else
            QTRY_COMPARE(shownDescriptions(card), (QStringList{"Poids", "Taille", "IMC"}));
        QTRY_VERIFY(RemoteView::unsettledIn(card).isEmpty());
    }

    void biologicalTwiceAppendsNothingMore()
    {
        TrackingDataCard *card = showProposals();
        QAction *biological = card->menuButton()->menu()->findChild<QAction *>("biologicalAction");
        biological->trigger();
        QTRY_VERIFY(card->rows().size() > 4);
        // Taken from the card rather than written down, since it depends on the definitions in the
        // seed.
        const int count = int(card->rows().size());
        biological->trigger();
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/TrackingData/biological")).size(), 2);
        QCOMPARE(card->rows().size(), count);
        // Left empty, they are not saved with the consultation.
        QCOMPARE(state().consultationValues().size(), 0);
    }

    void aFailedDeletionKeepsTheRow_data()
    {
        QTest::addColumn<bool>("saidFalse");
        QTest::addColumn<QString>("message");
        // Every text contains the empty string, so this row tests the general error message only.
        QTest::newRow("server error") << false << "";
        // Answered 200, yet the back-end says it deleted nothing.
        QTest::newRow("data false") << true << "La donnée de suivi n'a pas été supprimée.";
    }
    void aFailedDeletionKeepsTheRow()
    {
        QFETCH(bool, saidFalse);
        QFETCH(QString, message);
        // A copy, so its id can still be compared with the store after the deletion was attempted.
        const StoredTrackingValue stored = store().seriesOf(patientId, 1).last();
        TrackingDataValue saved;
        // The id of a stored value is what makes this row a saved one. Deleting an unsaved row
        // sends no request, so the failure would not be met.
        saved.id = stored.id;
        saved.value = stored.value;
        saved.trackingDataId = 1;
        saved.patientId = patientId;
        saved.trackingData->id = 1;
        saved.trackingData->description = QStringLiteral("Poids");
        TrackingDataCard *card = showCard({saved});
        QCOMPARE(card->rows().size(), 1);
        // A card that is given values must not ask for proposals.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).isEmpty());
        Failure failure;
        if (saidFalse)
            failure.body = ok(false).body;
        else
            failure.status = 500;
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/trackingdata/trackingdata-value/:id"), failure);
        answerNextQuestion(true);
        QTest::mouseClick(card->deleteButtonOf(card->rows()[0]), Qt::LeftButton);
        QTRY_VERIFY(currentToast());
        QVERIFY2(testing::toastText().contains(QStringLiteral("Erreur lors de la suppression de la donnée de suivi")),
                 qPrintable(testing::toastText()));
        QVERIFY2(testing::toastText().contains(message), qPrintable(testing::toastText()));
        // After the failure the row, the state and the back-end must still agree that the value
        // exists, and the deletion must have been tried only once.
        QCOMPARE(card->rows().size(), 1);
        QCOMPARE(state().values.size(), 1);
        QCOMPARE(store().seriesOf(patientId, 1).last().id, stored.id);
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/trackingdata-value/")).size(), 1);
    }

    void theChartShowsTheSeriesInOrder()
    {
        // A reference into the server's store, so the values appended below are part of what the
        // chart receives.
        auto &series = store().seriesOf(patientId, 1);
        // Two values of one day stay two points; an unreadable one is left out.
        StoredTrackingValue again = series.last();
        // A different id makes it a value of its own, while the copied date stays that of the last
        // one.
        again.id += 50;
        again.value = QStringLiteral("71.5");
        series.append(again);
        StoredTrackingValue unreadable = again;
        unreadable.id += 1;
        unreadable.value = QStringLiteral("-");
        series.append(unreadable);
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        auto *button = new TrackingChartButton(patientId, 1, 18, window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        fixture->server().clearRequests();
        QTest::mouseClick(button, Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = TrackingChartButton::openDialog()));
        auto *chart = dialog->findChild<TrackingChartView *>();
        QTRY_VERIFY(!chart->isLoading());
        // Only the unreadable value is missing; the two of the same day both count.
        QCOMPARE(chart->points().size(), series.size() - 1);
        // The unreadable value was appended last, so point i and value i still match for each
        // point.
        for (int i = 0; i < chart->points().size(); ++i)
            QCOMPARE(chart->points()[i].y(), *tracking::readDecimal(series[i].value));
        // The last two points were given the same date, so their labels are equal; a chart that
        // merged them would have one point fewer.
        QCOMPARE(chart->dateLabels().last(), chart->dateLabels()[chart->dateLabels().size() - 2]);
        QCOMPARE(chart->seriesName(), QStringLiteral("Poids (kg)"));
        QVERIFY(chart->chartView());
        // Resizing the dialog asks nothing again.
        dialog->resize(dialog->width() + 40, dialog->height() + 40);
        QTRY_COMPARE(dialog->width() > 0, true);
        // One request for the opening and none for the new size: the points already read are drawn
        // again.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 1);
        dialog->findChild<QPushButton *>("closeChartButton")->click();
        QTRY_VERIFY(!TrackingChartButton::openDialog());
    }

    // A curve that could not be read is not a measurement without values.
    void aFailedCurveSaysSoAndIsAskedAgain()
    {
        // Fails once, so the retry receives the real answer, which for this measurement is an
        // empty series.
        fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/patient/:id/chart/:definition"),
                               Failure{.status = 500, .times = 1});
        TrackingChartView view(patientId, 16);
        view.show();
        QTRY_VERIFY(!view.isLoading());
        // Right after the failure the empty text must stay hidden; it may appear only once an
        // answer has confirmed that there are no values.
        QVERIFY(!view.emptyLabel()->isVisible());
        auto *failure = view.findChild<LoadErrorView *>();
        QVERIFY2(failure && failure->isVisible(), "the failure is not said");
        QVERIFY(!failure->message().isEmpty());
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        // The same view now changes sides: the error goes and the empty text comes, this time
        // backed by an answer.
        QTRY_VERIFY(view.emptyLabel()->isVisible());
        QVERIFY(!failure->isVisible());
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 2);
    }

    void aMeasurementWithoutValuesSaysSo()
    {
        // The patient has no values under definition 16, so a successful answer without points is
        // what is tested here.
        TrackingChartView view(patientId, 16);
        view.show();
        QTRY_VERIFY(!view.isLoading());
        QVERIFY(view.emptyLabel()->isVisible());
        QCOMPARE(view.emptyLabel()->text(), QStringLiteral("Aucune donnée à afficher"));
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTrackingCard)
#include "tst_tracking_card.moc"

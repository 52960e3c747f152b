// Scenes of the antecedents, the way of life and the pregnancy follow-up.
#include "host/screenshots/Scenes.h"

#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/antecedents/ManageAntecedentsPage.h"
#include "patients/pregnancy/PregnancyDialog.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The day the scenes take as today, so that what depends on the date stays the same from run to
// run. Dates typed below are chosen against it: 02/08/2026 lies 136 days earlier, which is 19
// weeks and 3 days.
const QDateTime historyNow(QDate(2026, 12, 16), QTime(10, 15));

// A patient whose record has several antecedents, or a woman followed in pregnancy.
int historyPatient(SceneContext &c, bool pregnant)
{
    auto &patients = c.server().practice().part<standin::PatientStore>();
    auto &records = c.server().practice().part<standin::RecordStore>();
    for (const standin::StoredPatient *p : patients.active()) {
        // The pregnancy flag must match the request in both directions, and patients without a
        // birthday are passed over.
        if (p->isPregnant != pregnant || !p->birthday)
            continue;
        if (pregnant && p->gender == QStringLiteral("female"))
            return p->id;
        // Antecedents are counted across the categories: groups of 1, 2 and 1 make 4 and are
        // enough, while a total of 3 is not.
        int count = 0;
        for (const standin::StoredAntecedentCategory &category : records.recordOf(p->id, false).antecedents)
            count += int(category.components.size());
        if (count >= 4)
            return p->id;
    }
    // When nobody fits, the first active patient is used whatever the record holds, so at least
    // one must exist.
    return patients.active().first()->id;
}

// Opens the record of the patient chosen by historyPatient and returns its page, or null if there
// is none.
PatientRecordPage *openHistoryRecord(SceneContext &c, bool pregnant, QSize size = {1280, 800})
{
    // The clock is replaced before the app opens, so that pages reading it see the fixed day from
    // the start.
    installClock(std::make_unique<FixedClock>(historyNow));
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(historyPatient(c, pregnant)));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(500);
    return c.window()->findChild<PatientRecordPage *>();
}

// Opens a record and unfolds the antecedents card in its menu. Callers must expect null, which
// comes back when the page was not found.
AntecedentsMenuCard *expandedMenuCard(SceneContext &c)
{
    PatientRecordPage *page = openHistoryRecord(c, false);
    AntecedentsMenuCard *card = page ? page->menu()->antecedents() : nullptr;
    if (card)
        card->setExpanded(true);
    c.settle(400);
    return card;
}

// Types only into a line edit. Another kind of editor, or null, fails the cast and is passed over
// in silence, which the pregnancy scene relies on for its optional fields.
void typeInScene(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setFocus();
        QTest::keyClicks(line, text);
    }
}

SceneRegistrar antecedentsMenu("antecedents-menu", [](SceneContext &c) -> QWidget * {
    expandedMenuCard(c);
    return nullptr;
});

SceneRegistrar antecedentsPage("antecedents-page", [](SceneContext &c) -> QWidget * {
    AntecedentsMenuCard *card = expandedMenuCard(c);
    if (card)
        card->manageTile()->setFocus();
    auto &state = RootStates::get<PatientRecordState>();
    const int id = state.patientId.value_or(0);
    state.selectSection(MenuSectionEnum::manageMedicalHistory);
    // The panel is built by a function that may run after this line, so the id is captured by
    // value.
    state.setCurrentPanel(RecordPanel::make(ManageAntecedentsPage::panelKind, [id] { return new ManageAntecedentsPage(id); }));
    // The wait ends on whatever state follows loading, not on one given state.
    c.waitUntil([&] {
        auto *page = c.window()->findChild<ManageAntecedentsPage *>();
        return page && page->showing() != ManageAntecedentsPage::Showing::Loading;
    });
    c.settle(600);
    return nullptr;
});

SceneRegistrar antecedentDialog("antecedent-dialog", [](SceneContext &c) -> QWidget * {
    AntecedentsMenuCard *card = expandedMenuCard(c);
    // The first add button is clicked next, so an empty list ends the scene.
    if (!card || card->addButtons().isEmpty())
        return nullptr;
    card->addButtons().first()->click();
    AntecedentDialog *dialog = nullptr;
    // The dialog is its own window, so it is sought among the top-level widgets. The pointer is
    // captured by reference and is used after the wait.
    c.waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if ((dialog = qobject_cast<AntecedentDialog *>(top)) && dialog->isVisible())
                return true;
        return false;
    });
    if (!dialog)
        return nullptr;
    typeInScene(dialog->startField()->editor(), QStringLiteral("03/09/2019"));
    // Only the start of a word is typed, so that the picture shows the suggestions. The wait that
    // follows needs the list open and the search over, or the list could be caught still
    // searching.
    typeInScene(dialog->pathologyField()->editor(), QStringLiteral("diab"));
    c.waitUntil([&] { return dialog->pathologyField()->isListOpen() && !dialog->pathologyField()->suggestions()->isSearching(); });
    c.settle(500);
    return nullptr;
});

// Starts from a patient who is not marked pregnant, since the dialog creates a new follow-up.
// openCreation returns the dialog itself, so there is no search for it.
SceneRegistrar pregnancyDialog("pregnancy-dialog", [](SceneContext &c) -> QWidget * {
    openHistoryRecord(c, false);
    auto &state = RootStates::get<PatientRecordState>();
    PregnancyDialog *dialog = PregnancyDialog::openCreation(c.window(), state.patientId.value_or(0), {});
    c.settle(300);
    typeInScene(dialog->lastPeriodField()->editor(), QStringLiteral("02/08/2026"));
    // The fetus and children fields can be absent from the dialog; null is then passed and nothing
    // is typed.
    typeInScene(dialog->fetusField() ? dialog->fetusField()->editor() : nullptr, QStringLiteral("1"));
    typeInScene(dialog->childrenField() ? dialog->childrenField()->editor() : nullptr, QStringLiteral("2"));
    // Typing moves the focus from field to field, so it is put back on the first one for the
    // picture.
    dialog->lastPeriodField()->editor()->setFocus();
    c.settle(500);
    return nullptr;
});

// The pregnant patient's record is itself the picture; nothing is opened or clicked.
SceneRegistrar pregnancyRecord("record-pregnancy-card", [](SceneContext &c) -> QWidget * {
    openHistoryRecord(c, true);
    c.settle(500);
    return nullptr;
});

} // namespace

namespace {

// Opens the way of life dialog from the button on the unfolded card. A pause of 700 stands in for
// a wait on the dialog, and without a card the scene shows the record alone.
SceneRegistrar lifestyleDialogScene("lifestyle-dialog", [](SceneContext &c) -> QWidget * {
    AntecedentsMenuCard *card = expandedMenuCard(c);
    if (card)
        card->lifestyleButton()->click();
    c.settle(700);
    return nullptr;
});

} // namespace

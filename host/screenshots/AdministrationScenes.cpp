// Scenes of the practice administration: the welcome panel, the medical
// office, the staff table with a selection and its filter, the creation
// form for a doctor, and the questionnaire builder.
#include "host/screenshots/Scenes.h"

#include "administration/AdministrationPage.h"
#include "administration/office/MedicalOfficeForm.h"
#include "administration/questionnaires/QuestionCard.h"
#include "administration/questionnaires/QuestionnaireBuilder.h"
#include "administration/questionnaires/QuestionnaireBuilderState.h"
#include "administration/users/UserAccountsTable.h"
#include "administration/users/UserCreationForm.h"
#include "administration/users/UserFilterPanel.h"
#include "frame/app/RootApp.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/SidePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Signs in as admin, opens the administration at 1280x800 and selects a section. Index 0 selects
// nothing and keeps the section the page opens with. The result is null when another kind of page
// is current, and scenes that go on to use it rely on it being set.
AdministrationPage *openAdministration(SceneContext &c, int index)
{
    c.signInAs(QStringLiteral("admin"));
    c.openApp({1280, 800}, QStringLiteral("/administration"));
    auto *page = qobject_cast<AdministrationPage *>(c.root()->shell()->currentPage());
    if (page && index)
        page->select(index);
    c.settle(300);
    return page;
}

// Key by key, the letters outside ASCII as the text of their key.
void typeInto(QWidget *editor, const QString &text)
{
    // The keys go to this widget and are added to what it already holds; nothing is cleared here.
    editor->setFocus();
    for (const QChar c : text) {
        // The è of "Deuxième" is 232, past the ASCII range, so it is sent as an unknown key that
        // carries the letter as its text.
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void type(LabeledTextField *field, const QString &text)
{
    typeInto(field->editor(), text);
}

// Section 3 holds the staff table. It is returned only once its rows are there, because the scenes
// go on to pick users from it.
UserAccountsTable *openUsers(SceneContext &c)
{
    AdministrationPage *page = openAdministration(c, 3);
    auto *table = qobject_cast<UserAccountsTable *>(page->section());
    // Both conditions are needed: a table that is not loading may still have no rows.
    c.waitUntil([table] { return !table->state().isLoading && !table->rows().isEmpty(); });
    return table;
}

// Scenes are file-level objects, constructed before main from a name and the steps to run. The
// name ends with the window size the steps open.
SceneRegistrar welcome("admin-welcome-1280x800", [](SceneContext &c) -> QWidget * {
    openAdministration(c, 0);
    c.settle(500);
    return nullptr;
});

SceneRegistrar office("admin-office-1280x800", [](SceneContext &c) -> QWidget * {
    AdministrationPage *page = openAdministration(c, 1);
    auto *form = qobject_cast<MedicalOfficeForm *>(page->section());
    // The form fills in after the page opens; a picture taken earlier could show empty fields.
    c.waitUntil([form] { return form->isLoaded(); });
    c.settle(500);
    return nullptr;
});

SceneRegistrar users("admin-users-1280x800", [](SceneContext &c) -> QWidget * {
    UserAccountsTable *table = openUsers(c);
    // Selects the second and the fifth user. The selection goes by user id, not by row number, so
    // the id is looked up first.
    table->state().toggle(table->state().users.value(1).userId);
    table->state().toggle(table->state().users.value(4).userId);
    c.settle(500);
    return nullptr;
});

// The administration in a small window: the staff table with a name longer
// than its column, its header and its names still whole or cut with "…".
SceneRegistrar usersSmall("admin-users-900x600", [](SceneContext &c) -> QWidget * {
    // openAdministration() fixes the window at 1280x800, so the smaller scenes repeat its steps
    // with their own size.
    c.signInAs(QStringLiteral("admin"));
    c.openApp({900, 600}, QStringLiteral("/administration"));
    auto *page = qobject_cast<AdministrationPage *>(c.root()->shell()->currentPage());
    if (!page)
        return nullptr;
    page->select(3);
    auto *table = qobject_cast<UserAccountsTable *>(page->section());
    // The table is tested inside the condition: if the section is of another class, the null
    // pointer keeps the condition false instead of being dereferenced.
    c.waitUntil([table] { return table && !table->state().isLoading && !table->rows().isEmpty(); });
    c.settle(500);
    return nullptr;
});

SceneRegistrar welcomeSmall("admin-welcome-900x600", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("admin"));
    c.openApp({900, 600}, QStringLiteral("/administration"));
    c.settle(500);
    return nullptr;
});

SceneRegistrar usersFilter("admin-users-filter-1280x800", [](SceneContext &c) -> QWidget * {
    UserAccountsTable *table = openUsers(c);
    table->filterPanel()->open();
    // Asked for after open(), since the search field and the role chips used below belong to the
    // overlay.
    UserFilterOverlay *overlay = table->filterPanel()->overlay();
    typeInto(overlay->searchField(), QStringLiteral("dr"));
    // Clicked on top of the typed text, so the picture shows both filters at once.
    overlay->chip(QStringLiteral("roleDocteur"))->click();
    c.settle(500);
    return nullptr;
});

SceneRegistrar creation("admin-user-creation-1280x800", [](SceneContext &c) -> QWidget * {
    UserAccountsTable *table = openUsers(c);
    table->openCreation();
    // The form is looked up inside the side panel, so the panel has to be there first.
    c.waitUntil([] { return currentSidePanel() != nullptr; });
    auto *form = currentSidePanel()->findChild<UserCreationForm *>();
    QComboBox *role = form->roleDropdown()->comboBox();
    role->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for whatever listens to it.
    Q_EMIT role->activated(1);
    type(form->field(QStringLiteral("userNameField")), QStringLiteral("dr.fassi"));
    type(form->field(QStringLiteral("passwordField")), QStringLiteral("Atlas-2026"));
    type(form->field(QStringLiteral("lastNameField")), QStringLiteral("fassi fihri"));
    type(form->field(QStringLiteral("firstNameField")), QStringLiteral("amine"));
    type(form->field(QStringLiteral("emailField")), QStringLiteral("a.fassi@cabinet-atlas.ma"));
    form->femaleRadio()->setChecked(false);
    // click() also emits clicked, as a real press would; setChecked() would not.
    form->maleRadio()->click();
    c.settle(700);
    return nullptr;
});

// Builds a questionnaire of three questions: one with three options, a required one and one of
// another type. The first card is there from the start; the others are added through the state,
// and cards() is read again after each addition to reach the new one.
SceneRegistrar builder("admin-questionnaire-1280x800", [](SceneContext &c) -> QWidget * {
    AdministrationPage *page = openAdministration(c, 5);
    auto *builderView = qobject_cast<QuestionnaireBuilder *>(page->section());
    auto &state = RootStates::get<QuestionnaireBuilderState>();
    type(builderView->infoCard()->titleField(), QStringLiteral("Suivi de grossesse"));
    QuestionCard *first = builderView->cards().first();
    // Emptied first, because type() would add its text to what the field holds.
    first->titleField()->setInitialValue(QString());
    type(first->titleField(), QStringLiteral("Trimestre en cours"));
    // Options 0 to 2 are filled in below; the card is expected to start with one, and the two
    // clicks add the others.
    first->addOptionButton()->click();
    first->addOptionButton()->click();
    first->optionFields()[0]->setInitialValue(QString());
    type(first->optionFields()[0], QStringLiteral("Premier trimestre"));
    type(first->optionFields()[1], QStringLiteral("Deuxième trimestre"));
    type(first->optionFields()[2], QStringLiteral("Troisième trimestre"));
    state.addQuestion();
    QuestionCard *second = builderView->cards()[1];
    second->titleField()->setInitialValue(QString());
    type(second->titleField(), QStringLiteral("Poids actuel (kg)"));
    second->requiredSwitch()->click();
    state.addQuestion();
    QuestionCard *third = builderView->cards()[2];
    QComboBox *kind = third->typeDropdown()->comboBox();
    kind->setCurrentIndex(3);
    // Sent by hand for the same reason as in the user creation scene: setting the index alone does
    // not emit it.
    Q_EMIT kind->activated(3);
    third->titleField()->setInitialValue(QString());
    type(third->titleField(), QStringLiteral("Remarques de la patiente"));
    // Adding questions may have moved the selection, so the second one is selected explicitly for
    // the picture.
    state.selectQuestion(state.questions[1].id);
    // Gives the new cards time to be laid out: a scroll bar clamps its value to its range, and
    // with too short a range 520 would not be reached.
    c.settle(300);
    // Down to the questions, the header of the page still in view.
    if (auto *scroll = builderView->findChild<QScrollArea *>())
        scroll->verticalScrollBar()->setValue(520);
    c.settle(900);
    return nullptr;
});

} // namespace

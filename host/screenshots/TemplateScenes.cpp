// Scenes of the practice's document templates: the list with its pager, the
// preview panel, the creation page with its variables, and the edit page
// while its save is pending.
#include "host/screenshots/Scenes.h"

#include "administration/AdministrationPage.h"
#include "administration/templates/DocumentTemplateEditors.h"
#include "administration/templates/DocumentTemplateList.h"
#include "frame/app/RootApp.h"
#include "frame/shell/PushedPage.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

namespace {

// Signs in before opening the app straight on the administration route, then selects the section
// and waits for its table. Returns null when the current page or the section is of another type,
// so callers check the list before they use it. The outcome of the wait is not passed on: a
// returned list only says that the section exists.
DocumentTemplateList *openTemplateList(SceneContext &c, QSize size = {1440, 900})
{
    c.signInAs(QStringLiteral("admin"));
    c.openApp(size, QStringLiteral("/administration"));
    auto *page = qobject_cast<AdministrationPage *>(c.root()->shell()->currentPage());
    if (!page)
        return nullptr;
    // The section is read after this call, so index 4 has to be the template list; with any other
    // section the cast below gives null.
    page->select(4);
    auto *list = qobject_cast<DocumentTemplateList *>(page->section());
    if (list)
        c.waitUntil([list] { return list->view() == DocumentTemplateList::View::Table; });
    c.settle(300);
    return list;
}

// Sends the text one character at a time, as key events to the widget itself. In "Bilan hépatique"
// the "B" is below 128 and goes through keyClick, while "é" is 233 and is sent as an unknown key
// that carries its text. The widget takes the focus first.
void typeTemplateText(QWidget *editor, const QString &text)
{
    editor->setFocus();
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(editor, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Goes to the second page through the pager's own button. The wait asks for both the table view
// and page 2, since the page number alone does not tell that rows are showing.
SceneRegistrar templateList("templates-list-1440x900", [](SceneContext &c) -> QWidget * {
    DocumentTemplateList *list = openTemplateList(c);
    if (list && list->pager() && list->pager()->nextButton()) {
        QTest::mouseClick(list->pager()->nextButton(), Qt::LeftButton);
        c.waitUntil([list] { return list->view() == DocumentTemplateList::View::Table && list->currentPage() == 2; });
    }
    c.settle(300);
    return nullptr;
});

SceneRegistrar templateListSmall("templates-list-900x600", [](SceneContext &c) -> QWidget * {
    openTemplateList(c, {900, 600});
    c.settle(300);
    return nullptr;
});

SceneRegistrar templatePreview("templates-preview-1440x900", [](SceneContext &c) -> QWidget * {
    DocumentTemplateList *list = openTemplateList(c);
    if (!list)
        return nullptr;
    // The buttons of a row sit in a widget in column 3 and are found by object name. Without that
    // cell or button nothing is clicked.
    if (QWidget *cell = list->table()->cellWidget(0, 3))
        if (auto *view = cell->findChild<QToolButton *>(QStringLiteral("viewButton")))
            QTest::mouseClick(view, Qt::LeftButton);
    c.waitUntil([] { return currentSidePanel() != nullptr; });
    c.settle(500);
    return nullptr;
});

SceneRegistrar templateCreate("templates-create-1440x900", [](SceneContext &c) -> QWidget * {
    DocumentTemplateList *list = openTemplateList(c);
    if (!list)
        return nullptr;
    // The first menu action is triggered directly, so the menu never has to pop up and be closed
    // again.
    list->newTemplateMenu()->menu()->actions().at(0)->trigger();
    c.waitUntil([list] { return pushedPageOver(list) != nullptr; });
    auto *page = qobject_cast<DocumentTemplateCreatePage *>(pushedPageOver(list));
    if (!page)
        return nullptr;
    c.settle(200);
    typeTemplateText(page->nameField()->editor(), QStringLiteral("Bilan hépatique"));
    typeTemplateText(page->categoryField()->editor(), QStringLiteral("Biologie courante"));
    // Typed pieces and inserted variables alternate in reading order, so these calls cannot be
    // reordered without changing the sentence.
    QTextEdit *edit = page->editor()->textEdit();
    typeTemplateText(edit, QStringLiteral("Merci de réaliser chez "));
    page->insertTemplateVariable(QStringLiteral("[NOM_PATIENT]"));
    typeTemplateText(edit, QStringLiteral(" ("));
    page->insertTemplateVariable(QStringLiteral("[DATE_NAISSANCE]"));
    typeTemplateText(edit, QStringLiteral(") les examens suivants :"));
    // Return starts a new paragraph before the bullet button is clicked, which keeps the sentence
    // above out of the list. Each later Return inside the list starts the next item, so one click
    // serves all three lines.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::mouseClick(page->editor()->bulletListButton(), Qt::LeftButton);
    typeTemplateText(edit, QStringLiteral("ASAT, ALAT, gamma-GT"));
    QTest::keyClick(edit, Qt::Key_Return);
    typeTemplateText(edit, QStringLiteral("Bilirubine totale et conjuguée"));
    QTest::keyClick(edit, Qt::Key_Return);
    typeTemplateText(edit, QStringLiteral("TP, albuminémie"));
    c.settle(400);
    return nullptr;
});

SceneRegistrar templateSaving("templates-edit-saving-1440x900", [](SceneContext &c) -> QWidget * {
    standin::Failure held;
    held.silent = true;
    // Set before the app opens, and so well before the save is clicked: the request must already
    // meet this rule for the page to be caught while busy.
    c.server().fail("PUT", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update"), held);
    DocumentTemplateList *list = openTemplateList(c);
    if (!list)
        return nullptr;
    if (QWidget *cell = list->table()->cellWidget(0, 3))
        if (auto *edit = cell->findChild<QToolButton *>(QStringLiteral("editButton")))
            QTest::mouseClick(edit, Qt::LeftButton);
    c.waitUntil([list] { return pushedPageOver(list) != nullptr; });
    auto *page = qobject_cast<DocumentTemplateEditPage *>(pushedPageOver(list));
    if (!page)
        return nullptr;
    c.settle(200);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    c.waitUntil([page] { return page->isBusy(); });
    c.settle(400);
    return nullptr;
});

} // namespace

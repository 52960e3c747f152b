// Scenes of the appointment types section: the table with a selection, the
// cards of a narrow window, the filter panel, and the creation form.
#include "host/screenshots/Scenes.h"

#include "administration/AdministrationPage.h"
#include "administration/appointmenttypes/AppointmentTypeFilterButton.h"
#include "administration/appointmenttypes/AppointmentTypeForms.h"
#include "administration/appointmenttypes/AppointmentTypesAdminPage.h"
#include "frame/app/RootApp.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/SidePanel.h"
#include "standin/AppointmentStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The admin's own reasons, as a general and paediatric practice keeps them.
void seedOwnTypes(SceneContext &c)
{
    // Taken by reference, so that the appends below reach the store's own list and not a copy.
    auto &types = c.server().practice().part<standin::AppointmentStore>().types;
    // The ids matter to the scenes below, which select rows by them: 32 and 34 in the table, 35
    // among the cards.
    const struct
    {
        int id;
        const char *name;
        int duration;
        const char *color;
    } own[] = {
        {31, "Renouvellement d'ordonnance", 15, "#00FF00"},
        {32, "Échographie obstétricale", 30, "#FF00FF"},
        {33, "Certificat médical", 10, "#808080"},
        {34, "Suivi diabète", 30, "#0000FF"},
        {35, "Bilan de santé", 45, "#FF0000"},
    };
    // The names hold accented letters as UTF-8 bytes, so they are converted explicitly.
    for (const auto &t : own)
        types.append({t.id, QString::fromUtf8(t.name), t.duration, false, QString::fromUtf8(t.color), 1});
}

// Opens the administration as admin and returns its appointment types section once it holds rows,
// or null when the current page is not the administration or the section is of another type. The
// types are seeded before the app opens, so that the section's first load includes them.
AppointmentTypesAdminPage *openTypesSection(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("admin"));
    seedOwnTypes(c);
    c.openApp(size, QStringLiteral("/administration"));
    auto *admin = qobject_cast<AdministrationPage *>(c.root()->shell()->currentPage());
    if (!admin)
        return nullptr;
    admin->select(2);
    auto *page = qobject_cast<AppointmentTypesAdminPage *>(admin->section());
    // The end of loading alone does not say that rows arrived, so the list must hold some too. The
    // null test comes first, as the cast above may have failed.
    c.waitUntil([page] { return page && !page->state().isLoading && !page->items().isEmpty(); });
    return page;
}

// Types the text one key event per character, as a person would, so the field sees each step of
// the entry. ASCII goes through the char overload; a letter such as "é" (U+00E9, 233) is not below
// 128 and is sent as an unknown key that carries its text.
void typeKeys(QWidget *editor, const QString &text)
{
    editor->setFocus();
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(editor, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

SceneRegistrar typesTable("admin-types-table-1280x800", [](SceneContext &c) -> QWidget * {
    AppointmentTypesAdminPage *page = openTypesSection(c, {1280, 800});
    // Nothing is selected in a section just opened, so each toggle selects: "Échographie
    // obstétricale" and "Suivi diabète", with an unselected row between them in the seeded order.
    page->state().toggleSelection(32);
    page->state().toggleSelection(34);
    c.settle(500);
    return nullptr;
});

SceneRegistrar typesCards("admin-types-cards-800x800", [](SceneContext &c) -> QWidget * {
    AppointmentTypesAdminPage *page = openTypesSection(c, {800, 800});
    page->state().toggleSelection(35);
    c.settle(500);
    return nullptr;
});

// A type named at length, as an import from another program may leave it:
// two lines and "…" in the table, a chip cut with "…", the whole in tooltips.
QString longTypeName()
{
    QString name;
    // The phrase has 68 characters with its final space, so five rounds give 340 and the cut
    // leaves 300, ending in "post-o". Trimming would shorten the name only if the cut fell just
    // after a space.
    while (name.size() < 300)
        name += QStringLiteral("Consultation de suivi post-opératoire avec bilan biologique complet ");
    name.truncate(300);
    return name.trimmed();
}

// Follows the same path as openTypesSection, with one more type in the store before the app opens,
// and settles here so that its scenes need no step of their own.
AppointmentTypesAdminPage *openWithLongName(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("admin"));
    seedOwnTypes(c);
    c.server().practice().part<standin::AppointmentStore>().types.append({36, longTypeName(), 40, false, QStringLiteral("#0000FF"), 1});
    c.openApp(size, QStringLiteral("/administration"));
    auto *admin = qobject_cast<AdministrationPage *>(c.root()->shell()->currentPage());
    if (!admin)
        return nullptr;
    admin->select(2);
    auto *page = qobject_cast<AppointmentTypesAdminPage *>(admin->section());
    c.waitUntil([page] { return page && !page->state().isLoading && !page->items().isEmpty(); });
    c.settle(500);
    return page;
}

SceneRegistrar typesLongName("admin-types-long-name-1280x800", [](SceneContext &c) -> QWidget * {
    openWithLongName(c, {1280, 800});
    return nullptr;
});

SceneRegistrar typesLongNameCards("admin-types-long-name-800x800", [](SceneContext &c) -> QWidget * {
    openWithLongName(c, {800, 800});
    return nullptr;
});

SceneRegistrar typesFilter("admin-types-filter-1280x800", [](SceneContext &c) -> QWidget * {
    AppointmentTypesAdminPage *page = openTypesSection(c, {1280, 800});
    page->filterButton()->open();
    // The overlay is asked for after open(), since the search field to type in belongs to it.
    // Among the seeded types only "Suivi diabète" holds the typed word, with a capital.
    AppointmentTypeFilterOverlay *overlay = page->filterButton()->overlay();
    typeKeys(overlay->searchField(), QStringLiteral("suivi"));
    c.settle(500);
    return nullptr;
});

SceneRegistrar typesCreation("admin-types-creation-1280x800", [](SceneContext &c) -> QWidget * {
    AppointmentTypesAdminPage *page = openTypesSection(c, {1280, 800});
    page->openCreate();
    c.waitUntil([] { return currentSidePanel() != nullptr; });
    auto *form = currentSidePanel()->findChild<AppointmentTypeForm *>();
    QLineEdit *name = form->nameField()->editor();
    // Whatever the form put in the name is removed by key, so the field sees an ordinary edit
    // before the new text is typed.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    typeKeys(name, QStringLiteral("nourr"));
    // The list may not exist yet while the search runs, so it is tested before its rows; the click
    // below needs a first row.
    c.waitUntil([form] { return form->nameField()->suggestions() && !form->nameField()->suggestions()->rows().isEmpty(); });
    QTest::mouseClick(form->nameField()->suggestions()->rows().first(), Qt::LeftButton);
    c.settle(700);
    return nullptr;
});

} // namespace

// Scenes of the patients list and of patient creation.
#include "host/screenshots/Scenes.h"

#include "frame/routing/Router.h"
#include "patients/list/PatientInfiniteList.h"
#include "patients/list/PatientsPage.h"
#include "patients/list/PatientsTable.h"

namespace {

// Readiness depends on the layout the page chose for its width: rows in the table when wide, tiles
// in the infinite list otherwise. The page is looked up again on each check, as it may not exist
// yet on the first ones.
QWidget *openPatients(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp(size, QStringLiteral("/patients"));
    c.waitUntil([&c] {
        auto *page = c.window()->findChild<PatientsPage *>();
        if (!page)
            return false;
        if (page->isWide())
            return page->table() && page->table()->source()->rowCount() > 0;
        return page->infiniteList() && !page->infiniteList()->tiles().isEmpty();
    });
    c.settle(900);
    return nullptr;
}

// Opens the list first, then moves to the creation page through the router, because the typed name
// travels as the second argument of go() and not in the path.
QWidget *openCreation(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("secretariat"));
    c.openApp(size, QStringLiteral("/patients"));
    c.settle(300);
    appRouter().go(QStringLiteral("/patients/creer"), QStringLiteral("jean dupont martin"));
    c.settle(600);
    return nullptr;
}

// Both sizes share one function; 599 is the narrow case.
SceneRegistrar patientsWide("patients-1280x800", [](SceneContext &c) { return openPatients(c, {1280, 800}); });
SceneRegistrar patientsNarrow("patients-599", [](SceneContext &c) { return openPatients(c, {599, 800}); });
SceneRegistrar creationWide("patient-creation-1280x800", [](SceneContext &c) { return openCreation(c, {1280, 800}); });
SceneRegistrar creationNarrow("patient-creation-599", [](SceneContext &c) { return openCreation(c, {599, 800}); });

} // namespace

// Scenes of the patient record: the record page on a wide and a narrow window.
#include "host/screenshots/Scenes.h"

#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

#include <QApplication>
#include <QToolButton>

namespace {

// A seeded patient whose record shows every part: treatments, values, notes.
int showcasePatient(SceneContext &c)
{
    auto &store = c.server().practice().part<standin::PatientStore>();
    for (const standin::StoredPatient *p : store.active())
        if (p->gender == QLatin1String("female") && p->birthday && p->birthday->year() < 1995 && p->phone)
            return p->id;
    return store.active().first()->id;
}

QWidget *openRecord(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = showcasePatient(c);
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(id));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(600);
    return nullptr;
}

QWidget *openAdministrative(SceneContext &c, QSize size = {1280, 800})
{
    openRecord(c, size);
    auto &state = RootStates::get<PatientRecordState>();
    state.selectSection(MenuSectionEnum::administrative);
    state.setCurrentPanel(RecordPanel::make(recordPanels::administrative));
    c.settle(400);
    return nullptr;
}

QWidget *openConsultation(SceneContext &c)
{
    openRecord(c, {1280, 800});
    RootStates::get<PatientRecordState>().startNewConsultation();
    c.settle(400);
    return nullptr;
}

// The details fail on the way: the record says so and offers to try again.
QWidget *openFailedRecord(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"), standin::Failure{.status = 500});
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(showcasePatient(c)));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(600);
    return nullptr;
}

SceneRegistrar recordLoadError("record-load-error", [](SceneContext &c) { return openFailedRecord(c); });
// The question asked by the record's close button, over the record.
QWidget *askToCloseRecord(SceneContext &c)
{
    openRecord(c, {1280, 800});
    if (auto *close = c.window()->findChild<QToolButton *>(QStringLiteral("recordFrameClose")))
        close->click();
    c.waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
    c.settle(300);
    return nullptr;
}

SceneRegistrar recordAdministrativeTall("record-administrative-1280x1000",
                                        [](SceneContext &c) { return openAdministrative(c, {1280, 1000}); });
SceneRegistrar recordCloseQuestion("record-close-confirmation", [](SceneContext &c) { return askToCloseRecord(c); });
SceneRegistrar recordAdministrative("record-administrative", [](SceneContext &c) { return openAdministrative(c); });
SceneRegistrar recordConsultation("record-consultation", [](SceneContext &c) { return openConsultation(c); });
SceneRegistrar recordWide("record-1280x800", [](SceneContext &c) { return openRecord(c, {1280, 800}); });
SceneRegistrar recordNarrow("record-599", [](SceneContext &c) { return openRecord(c, {599, 800}); });

} // namespace

// Scenes of the consultation: the side-by-side page with a saved consultation
// and its documents, and the three tabs of the tabbed page.
#include "host/screenshots/Scenes.h"
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationState.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "frame/app/RootApp.h"
#include "frame/shell/PageFrame.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "standin/ConsultationStore.h"

#include <QCoro/QCoroTask>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The seeded diabetes follow-up, opened in place in its patient's record.
QWidget *openSaved(SceneContext &c, QSize size)
{
    if (std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, size))
        (void)RootStates::get<PatientRecordState>().openConsultation(consultationSeed(saved), nullptr, false);
    c.settle(800);
    return nullptr;
}

// The tabbed page of a narrow window on the saved consultation, one tab shown.
QWidget *openCompact(SceneContext &c, int tab)
{
    const std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, {560, 860});
    auto *record = c.root()->findChild<PatientRecordPage *>();
    if (!record || !saved)
        return nullptr;
    (void)RootStates::get<PatientRecordState>().openConsultationFullPage(record->pageFrame(), consultationSeed(saved));
    auto *page = record->findChild<ConsultationPageCompact *>();
    if (!page)
        return nullptr;
    page->tabs()->setCurrentIndex(tab);
    c.settle(600);
    return nullptr;
}

SceneRegistrar consultationWide("consultation-wide", [](SceneContext &c) { return openSaved(c, {1440, 900}); });
SceneRegistrar consultationCompactObservations("consultation-compact-observations",
                                               [](SceneContext &c) { return openCompact(c, 0); });
SceneRegistrar consultationCompactCarePlan("consultation-compact-careplan", [](SceneContext &c) {
    QWidget *shown = openCompact(c, 1);
    if (auto *page = c.root()->findChild<ConsultationPageCompact *>()) {
        // The documents of the care plan rather than its actions.
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>())
            if (tabs != page->tabs())
                tabs->setCurrentIndex(1);
        c.settle(300);
    }
    return shown;
});
SceneRegistrar consultationCompactTracking("consultation-compact-tracking",
                                           [](SceneContext &c) { return openCompact(c, 2); });

} // namespace

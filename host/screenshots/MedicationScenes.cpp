// Scenes of the medication prescription: the dialog in a consultation with an
// open line and two collapsed ones, its search suggestions, the renewal, the
// template dialog and a monograph.
#include "host/screenshots/Scenes.h"
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "frame/app/RootApp.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationSearchField.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "standin/StandinServer.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

Medication catalogueDrug(SceneContext &c, const char *name)
{
    const standin::OrderedJson *found =
        c.server().practice().part<standin::MedicationStore>().medicationNamed(QString::fromUtf8(name));
    return found ? Medication::fromJson(Json::parse(found->dump())) : Medication::blank();
}

// The seeded consultation opened in place, its care plan's "Ordo médicale" pressed.
MedicationPrescriptionDialog *openMedicationDialog(SceneContext &c)
{
    // Signs in, opens the patient's record and waits for it to load, so the state used below
    // already holds the patient the consultation belongs to.
    const std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, {1440, 900});
    if (!saved)
        return nullptr;
    (void)RootStates::get<PatientRecordState>().openConsultation(consultationSeed(saved), nullptr, false);
    // The care plan panel is looked up once, with no waiting, so it has to exist by the end of
    // this pause.
    c.settle(600);
    auto *plan = c.root()->findChild<CarePlanPanel *>();
    if (!plan || !plan->newDocumentButton(QStringLiteral("Ordo médicale")))
        return nullptr;
    plan->newDocumentButton(QStringLiteral("Ordo médicale"))->click();
    // The click and the dialog's appearance are treated as separate moments: the wait ends the
    // scene if no dialog comes, and the pause after it lets the layout finish.
    c.waitUntil([&c] { return c.root()->findChild<MedicationPrescriptionDialog *>() != nullptr; });
    c.settle(300);
    return c.root()->findChild<MedicationPrescriptionDialog *>();
}

// Two collapsed lines and an open one being written.
void fillLines(SceneContext &c)
{
    // The lines are written straight into the shared state, not typed in the dialog. The indices
    // 0, 1 and 2 count on a prescription that starts empty and on each drug being added after the
    // last.
    auto &state = RootStates::get<MedicationPrescriptionState>();
    state.addMedication(catalogueDrug(c, "Amoxicilline 1 g, comprimé dispersible"));
    state.setPosology(0, QStringLiteral("1 comprimé matin, midi et soir pendant 7 jours"));
    state.saveLine(0);
    state.addMedication(catalogueDrug(c, "Paracétamol 1 g, comprimé effervescent"));
    state.setPosology(1, QStringLiteral("1 comprimé 3 fois par jour si fièvre pendant 5 jours"));
    state.saveLine(1);
    state.addMedication(catalogueDrug(c, "Ibuprofène 400 mg, comprimé pelliculé"));
    state.setPosology(2, QStringLiteral("1 comprimé 3 fois par jour au cours des repas pendant 5 jours"));
    state.setLongTermIllness(2, false);
    state.applyDurationFromPosology(2);
    state.setAdvice(QStringLiteral("Boire au moins 1,5 litre d'eau par jour."));
    c.settle(400);
}

// The object's constructor registers the scene at program start; the lambda runs only when the
// scene is taken. Its nullptr asks for the whole window.
SceneRegistrar medicationDialog("medication-dialog", [](SceneContext &c) -> QWidget * {
    if (openMedicationDialog(c))
        fillLines(c);
    return nullptr;
});

SceneRegistrar medicationSuggestions("medication-suggestions", [](SceneContext &c) -> QWidget * {
    MedicationPrescriptionDialog *dialog = openMedicationDialog(c);
    if (!dialog)
        return nullptr;
    QTest::keyClicks(dialog->searchField()->editor(), QStringLiteral("amox"));
    // An open list alone is not enough, since it could still be waiting for its answer; the
    // picture is taken once the search has ended too.
    c.waitUntil([dialog] {
        return dialog->searchField()->isListOpen() && !dialog->searchField()->suggestions()->isSearching();
    });
    c.settle(400);
    return nullptr;
});

// The answer to the last letter typed is still on its way.
SceneRegistrar medicationSearching("medication-searching", [](SceneContext &c) -> QWidget * {
    MedicationPrescriptionDialog *dialog = openMedicationDialog(c);
    if (!dialog)
        return nullptr;
    QTest::keyClicks(dialog->searchField()->editor(), QStringLiteral("amo"));
    // The search for "amo" must be over before replies are held, so that only the request caused
    // by the next letter stays pending.
    c.waitUntil([dialog] { return !dialog->searchField()->suggestions()->isSearching(); });
    standin::Failure held;
    held.held = true;
    c.server().fail("GET", QStringLiteral("/api/v1/medications/search/:text"), held);
    // Makes the text "amox". Its reply is held, so the scene can only pause for a fixed time;
    // waiting for the search to end would run out.
    QTest::keyClicks(dialog->searchField()->editor(), QStringLiteral("x"));
    c.settle(400);
    return nullptr;
});

SceneRegistrar medicationRenewal("medication-renewal", [](SceneContext &c) -> QWidget * {
    MedicationPrescriptionDialog *dialog = openMedicationDialog(c);
    if (!dialog)
        return nullptr;
    // Fills the prescription before the button is pressed, so the renewal has two saved lines and
    // an open one to work on.
    fillLines(c);
    if (auto *renew = dialog->findChild<QToolButton *>(QStringLiteral("renewButton")))
        renew->click();
    c.settle(900);
    return nullptr;
});

// Same path as the renewal, with another button, also found by its object name.
SceneRegistrar medicationTemplate("medication-template-dialog", [](SceneContext &c) -> QWidget * {
    MedicationPrescriptionDialog *dialog = openMedicationDialog(c);
    if (!dialog)
        return nullptr;
    fillLines(c);
    if (auto *add = dialog->findChild<QToolButton *>(QStringLiteral("addTemplateButton")))
        add->click();
    c.settle(500);
    return nullptr;
});

SceneRegistrar medicationMonograph("medication-monograph", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1100, 800}, QStringLiteral("/patients"));
    // Has no parent, so it is a window of its own. Returning it makes it the saved picture instead
    // of the main window, and SceneContext::close() deletes it.
    auto *panel = new MedicationDetailsPanel(catalogueDrug(c, "Amoxicilline 1 g, comprimé dispersible"));
    panel->resize(560, 760);
    panel->show();
    c.waitUntil([panel] { return panel->isLoaded(); });
    c.settle(300);
    return panel;
});

} // namespace

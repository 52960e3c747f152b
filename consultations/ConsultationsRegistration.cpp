#include "consultations/ConsultationsRegistration.h"

#include "consultations/assistant/AssistantBindings.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/dictation/KeptDictations.h"
#include "consultations/history/HistoryRegistration.h"
#include "consultations/imports/ImportsRegistration.h"
#include "consultations/page/ConsultationPage.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "frame/auth/SignInNotices.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"

#include <utility>

void registerConsultationServices(ServiceLocator &locator);
void registerDictationServices(ServiceLocator &locator);

namespace {

// The record starts a consultation as a seed (patient, practitioner, title);
// the consultation itself lives with its page.
ConsultationPtr fromSeed(const PendingConsultation &seed)
{
    if (seed.saved)
        return seed.saved;
    auto c = std::make_shared<Consultation>(Consultation::withDefaults());
    c->id = seed.id;
    c->patientId = seed.patientId;
    c->userId = seed.userId;
    c->title = seed.title;
    return c;
}

QWidget *consultationView(const RecordPanelContext &context)
{
    auto &record = RootStates::get<PatientRecordState>();
    if (context.fullPage)
        return new ConsultationPageCompact(fromSeed(context.consultation.value_or(record.newConsultation())),
                                           context.onClosed);
    return new InProgressConsultation(fromSeed(record.consultation.value_or(record.newConsultation())),
                                      context.onClosed);
}

} // namespace

PendingConsultation consultationSeed(ConsultationPtr consultation)
{
    PendingConsultation seed;
    if (!consultation)
        return seed;
    seed.id = consultation->id;
    seed.patientId = consultation->patientId;
    seed.userId = consultation->userId;
    seed.title = consultation->title;
    seed.saved = std::move(consultation);
    return seed;
}

void registerConsultations()
{
    ServiceRegistry::add(&registerConsultationServices);
    ServiceRegistry::add(&registerDictationServices);
    RecordPanelRegistry::add(recordPanels::consultation, &consultationView);
    registerConsultationHistory();
    registerDocumentImports();
    // Dictations kept on this computer are told of at each sign-in, never left unseen.
    signInNotices::add(&offerKeptDictations);
    // The care plan's assistant reads the consultation's texts as they are
    // when each prompt leaves, not as they were when the panel opened.
    CarePlanPanel::setAssistantHandler([](QWidget *context, ConsultationPtr consultation) {
        openConsultationAssistant(context, [consultation] {
            return ConsultationTexts{consultation->subject, consultation->exam, consultation->examination,
                                     consultation->patientId};
        });
    });
}

/*
 * Registers the repositories and use cases of the history with the service locator, and its panel
 * with the patient record. The panel listens to the record's state: another patient or another
 * reload counter deletes the ConsultationHistory and builds a new one, while a save that changes
 * neither makes the existing list reload. A consultation opened from the list is first fetched by
 * its id, then shown as a card in the side panel.
 */
#include "consultations/history/HistoryRegistration.h"

#include "consultations/ConsultationState.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/history/ConsultationCard.h"
#include "consultations/history/ConsultationHistory.h"
#include "consultations/history/ConsultationHistoryRemoteDataSource.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "patients/pregnancy/PregnancyCard.h"
#include "consultations/printing/DocumentPdfRemoteDataSource.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Source needs a default constructor and initApiClient(), which runs here before a repository
// receives the source.
template<typename Source>
std::unique_ptr<Source> historySource()
{
    auto source = std::make_unique<Source>();
    source->initApiClient();
    return source;
}

// Each use case looks up its repository inside its own factory, so the lookup happens when the
// factory runs and not while the services are being registered.
void registerHistoryServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<ConsultationHistoryRepository>([] {
        return std::make_unique<ConsultationHistoryRepository>(historySource<ConsultationHistoryRemoteDataSource>());
    });
    locator.registerLazySingleton<GetPatientConsultationsUseCase>(
        [] { return std::make_unique<GetPatientConsultationsUseCase>(serviceLocator().get<ConsultationHistoryRepository>()); });
    locator.registerLazySingleton<SearchConsultationDocumentsUseCase>([] {
        return std::make_unique<SearchConsultationDocumentsUseCase>(serviceLocator().get<ConsultationHistoryRepository>());
    });
    locator.registerLazySingleton<DocumentPdfRepository>(
        [] { return std::make_unique<DocumentPdfRepository>(historySource<DocumentPdfRemoteDataSource>()); });
    locator.registerLazySingleton<GenerateDocumentPdfUseCase>(
        [] { return std::make_unique<GenerateDocumentPdfUseCase>(serviceLocator().get<DocumentPdfRepository>()); });
}

// The history of the record's patient, made anew for each patient and after
// each full-page consultation saved.
class RecordConsultationHistory : public QWidget
{
public:
    RecordConsultationHistory()
    {
        setObjectName(QStringLiteral("recordConsultationHistory"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        auto &record = RootStates::get<PatientRecordState>();
        // The state signals changes of many sorts; follow() compares and rebuilds only for those
        // that concern this list.
        connect(&record, &StateHolder::changed, this, [this] { follow(); });
        connect(&RootStates::get<ConsultationState>(), &ConsultationState::saved, this, [this](int patientId) {
            if (patientId != m_patientId)
                return;
            // A full-page consultation closes by making a new list once its
            // save has been answered; one saved in place keeps this list,
            // which reads the history again to show it.
            const int counter = m_reloadCounter;
            // The check waits for the next turn of the event loop, so that whatever raises the
            // counter after the save can do so first. Saved at counter 3: if the record is at 4
            // when the timer fires, the list is being replaced and is not reloaded; if both are
            // still at 3, it reloads. With the panel as context, the timer does nothing once the
            // panel is gone.
            QTimer::singleShot(0, this, [this, counter] {
                if (m_history && counter == m_reloadCounter
                    && RootStates::get<PatientRecordState>().reloadCounter == m_reloadCounter)
                    (void)m_history->list()->reload();
            });
        });
        follow();
    }

private:
    // Brings the list in line with the record. It can be called at any time, as it returns early
    // when the patient and the counter are those the list was built for.
    void follow()
    {
        const auto &record = RootStates::get<PatientRecordState>();
        const int patientId = record.patientId.value_or(0);
        if (m_history && patientId == m_patientId && record.reloadCounter == m_reloadCounter)
            return;
        m_patientId = patientId;
        m_reloadCounter = record.reloadCounter;
        // The old list goes before the new one is made, so the layout never holds two. With no
        // patient the panel then stays empty.
        delete m_history.data();
        m_history = nullptr;
        if (patientId <= 0)
            return;
        // The callback is kept by the history, so it checks that the panel still exists before
        // calling open().
        QPointer<RecordConsultationHistory> self(this);
        m_history = new ConsultationHistory(patientId, [self](int id) -> QCoro::Task<> {
            if (self)
                co_await self->open(id);
        }, this);
        // The pregnancy follow-up of the open patient heads the history.
        m_history->pregnancySlot()->addWidget(new PregnancyCard(16, m_history));
        m_layout->addWidget(m_history);
    }

    QCoro::Task<> open(int id)
    {
        QPointer<RecordConsultationHistory> self(this);
        const ApiResult<Consultation> result = co_await fetchConsultationById(id);
        if (!self)
            co_return;
        // A success without data also ends in the toast, because the card is built from a copy of
        // the consultation.
        if (!result.succeeded || !result.data) {
            showToast(this, NotificationVelmorType::warning, QStringLiteral("Impossible de récupérer la consultation"),
                      QStringLiteral("Veuillez réessayer plus tard."));
            co_return;
        }
        // Every window reads the saved consultation first; editing it is the
        // card's own action.
        (void)openSidePanel(new ConsultationCard(std::make_shared<Consultation>(*result.data)), this);
    }

    QVBoxLayout *m_layout;
    QPointer<ConsultationHistory> m_history;
    // The patient and counter the current list was built for. The constructor's follow() replaces
    // both starting values, and a record without a patient gives 0 here.
    int m_patientId = -1;
    int m_reloadCounter = -1;
};

} // namespace

// The panel is returned without a parent: the caller has to place it in one or delete it.
QWidget *makeRecordConsultationHistory()
{
    return new RecordConsultationHistory;
}

// The panel's factory ignores its context, since the panel finds the patient through
// PatientRecordState.
void registerConsultationHistory()
{
    ServiceRegistry::add(&registerHistoryServices);
    RecordPanelRegistry::add(recordPanels::consultationHistory,
                             [](const RecordPanelContext &) { return makeRecordConsultationHistory(); });
}

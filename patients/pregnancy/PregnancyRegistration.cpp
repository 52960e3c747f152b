/*
 * Plugs the pregnancy follow-up into the application: registerPregnancy adds the factories of its
 * services and the action that opens the creation dialog from the patient's record. The repository
 * owns its data source, and both use cases refer to the repository that the locator hands out.
 */
#include "patients/pregnancy/PregnancyRegistration.h"

#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "patients/pregnancy/PregnancyDialog.h"
#include "patients/pregnancy/PregnancyUseCases.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"

namespace {

void registerPregnancyServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<PregnancyRepository>([] {
        auto source = std::make_unique<PregnancyRemoteDataSource>();
        // The client is set up before the source moves into the repository, which gives no access
        // to it afterwards.
        source->initApiClient();
        return std::make_unique<PregnancyRepository>(std::move(source));
    });
    locator.registerLazySingleton<CreatePregnancyUseCase>(
        [] { return std::make_unique<CreatePregnancyUseCase>(serviceLocator().get<PregnancyRepository>()); });
    locator.registerLazySingleton<UpdatePregnancyUseCase>(
        [] { return std::make_unique<UpdatePregnancyUseCase>(serviceLocator().get<PregnancyRepository>()); });
}

} // namespace

void registerPregnancy()
{
    ServiceRegistry::add(registerPregnancyServices);
    RecordActionRegistry::add(recordActions::pregnancy, [](QWidget *context) {
        // Read when the action runs, not at registration, so the dialog gets the patient open at
        // that moment, or 0 without one.
        const int patientId = RootStates::get<PatientRecordState>().patientId.value_or(0);
        PregnancyDialog::openCreation(context, patientId, [](const Pregnancy &created) {
            auto &state = RootStates::get<PatientRecordState>();
            state.setPregnancy(created);
            // A new follow-up may bring its own tasks.
            (void)state.refreshTodoTasks();
        });
    });
}

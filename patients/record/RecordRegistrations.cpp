/*
 * Tells the service locator how to make the record's four repositories and the eight use cases
 * built on them. Registering creates nothing: each factory runs when its type is first requested,
 * and a use case then fetches its repository, which in turn creates its remote data source. Thanks
 * to this, the order of registrations does not matter.
 */
#include "frame/services/ServiceLocator.h"
#include "patients/antecedents/GetPatientMedicalComponentsUseCase.h"
#include "patients/record/GetCurrentTreatmentsUseCase.h"
#include "patients/record/GetPatientDetailsUseCase.h"
#include "patients/record/TodoTaskUseCases.h"
#include "patients/tracking/GetPatientTrackingValuesUseCase.h"
#include "patients/treatments/StopTreatmentUseCase.h"

namespace {

// Joins construction and initApiClient() in one step, so that no repository receives a source
// whose client was not initialised. Ownership passes on to the repository.
template<typename Source>
std::unique_ptr<Source> madeSource()
{
    auto source = std::make_unique<Source>();
    source->initApiClient();
    return source;
}

} // namespace

// Repositories and use cases of the patient record; each is a lazy singleton.
void registerRecordServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<MedicationPrescriptionRepository>([] {
        return std::make_unique<MedicationPrescriptionRepository>(madeSource<MedicationPrescriptionRemoteDataSource>());
    });
    locator.registerLazySingleton<MedicalComponentRepository>([] {
        return std::make_unique<MedicalComponentRepository>(madeSource<MedicalComponentRemoteDataSource>());
    });
    locator.registerLazySingleton<TrackingDataRepository>(
        [] { return std::make_unique<TrackingDataRepository>(madeSource<TrackingDataRemoteDataSource>()); });
    locator.registerLazySingleton<TodoTaskRepository>(
        [] { return std::make_unique<TodoTaskRepository>(madeSource<TodoTaskRemoteDataSource>()); });

    // The factories run after this function has returned, so they capture nothing and ask
    // serviceLocator() instead of `locator`; both must be the same locator for the lookups to
    // succeed. PatientRepository is not registered here and must be available by the first
    // request.
    locator.registerLazySingleton<GetPatientDetailsUseCase>(
        [] { return std::make_unique<GetPatientDetailsUseCase>(serviceLocator().get<PatientRepository>()); });
    locator.registerLazySingleton<GetCurrentTreatmentsUseCase>([] {
        return std::make_unique<GetCurrentTreatmentsUseCase>(serviceLocator().get<MedicationPrescriptionRepository>());
    });
    // Shares one prescription repository with GetCurrentTreatmentsUseCase, since the locator keeps
    // a single instance; the three task use cases share theirs likewise.
    locator.registerLazySingleton<StopTreatmentUseCase>([] {
        return std::make_unique<StopTreatmentUseCase>(serviceLocator().get<MedicationPrescriptionRepository>());
    });
    locator.registerLazySingleton<GetPatientMedicalComponentsUseCase>([] {
        return std::make_unique<GetPatientMedicalComponentsUseCase>(serviceLocator().get<MedicalComponentRepository>());
    });
    locator.registerLazySingleton<GetPatientTrackingValuesUseCase>([] {
        return std::make_unique<GetPatientTrackingValuesUseCase>(serviceLocator().get<TrackingDataRepository>());
    });
    locator.registerLazySingleton<GetActiveTodoTasksUseCase>(
        [] { return std::make_unique<GetActiveTodoTasksUseCase>(serviceLocator().get<TodoTaskRepository>()); });
    locator.registerLazySingleton<CreateTodoTaskUseCase>(
        [] { return std::make_unique<CreateTodoTaskUseCase>(serviceLocator().get<TodoTaskRepository>()); });
    locator.registerLazySingleton<DeleteTodoTaskUseCase>(
        [] { return std::make_unique<DeleteTodoTaskUseCase>(serviceLocator().get<TodoTaskRepository>()); });
}

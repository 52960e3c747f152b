/*
 * Makes the vaccination book available to the rest of the program. Services are registered as
 * builders: four use cases share one repository, which owns the data source that sends the
 * requests. The record panel is registered beside them.
 */
#include "patients/vaccination/VaccinationRegistration.h"

#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "patients/record/RecordPanelRegistry.h"
#include "patients/vaccination/VaccinationBook.h"
#include "patients/vaccination/VaccinationUseCases.h"

namespace {

void registerVaccinationServices(ServiceLocator &locator)
{
    // The API client is set up before the source is moved into the repository, which offers no way
    // to reach it afterwards.
    locator.registerLazySingleton<VaccinationRepository>([] {
        auto source = std::make_unique<VaccinationRemoteDataSource>();
        source->initApiClient();
        return std::make_unique<VaccinationRepository>(std::move(source));
    });
    // The repository is looked up when the use case is built, not when it is registered.
    locator.registerLazySingleton<CreateVaccineInjectionUseCase>(
        [] { return std::make_unique<CreateVaccineInjectionUseCase>(serviceLocator().get<VaccinationRepository>()); });
    locator.registerLazySingleton<GetPatientVaccineInjectionsUseCase>([] {
        return std::make_unique<GetPatientVaccineInjectionsUseCase>(serviceLocator().get<VaccinationRepository>());
    });
    locator.registerLazySingleton<DeleteVaccineInjectionUseCase>(
        [] { return std::make_unique<DeleteVaccineInjectionUseCase>(serviceLocator().get<VaccinationRepository>()); });
    locator.registerLazySingleton<SearchVaccinesUseCase>(
        [] { return std::make_unique<SearchVaccinesUseCase>(serviceLocator().get<VaccinationRepository>()); });
}

} // namespace

void registerVaccination()
{
    ServiceRegistry::add(registerVaccinationServices);
    // Each call builds a new book with no parent, so the caller has to take ownership of it.
    RecordPanelRegistry::add(recordPanels::vaccination, [](const RecordPanelContext &) { return new VaccinationBook; });
}

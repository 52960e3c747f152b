/*
 * Wires the patient and country services in three layers: data sources, repositories over them,
 * and use cases on top. Each factory looks up what it depends on through the global
 * serviceLocator() when it runs, not when it is registered, so the order of these calls does not
 * matter. The locator passed in must be the one serviceLocator() returns for those lookups to find
 * these entries.
 */
#include "frame/services/ServiceLocator.h"
#include "patients/PatientUseCases.h"

// Repositories and use cases of patients; each is a lazy singleton.
void registerPatientServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<PatientRemoteDataSource>();
    locator.registerLazySingleton<CountryRemoteDataSource>();
    // The repository keeps only a reference, so the data source must live at least as long.
    locator.registerLazySingleton<PatientRepository>(
        [] { return std::make_unique<PatientRepository>(serviceLocator().get<PatientRemoteDataSource>()); });
    locator.registerLazySingleton<CountryRepository>(
        [] { return std::make_unique<CountryRepository>(serviceLocator().get<CountryRemoteDataSource>()); });

    // The explicit reference return type matters: without it the lambda would return a copy of the
    // repository, and the use cases would be built on a temporary.
    const auto patients = []() -> PatientRepository & { return serviceLocator().get<PatientRepository>(); };
    locator.registerLazySingleton<SearchPatients>([patients] { return std::make_unique<SearchPatients>(patients()); });
    locator.registerLazySingleton<CreatePatientUseCase>(
        [patients] { return std::make_unique<CreatePatientUseCase>(patients()); });
    locator.registerLazySingleton<GetPatientsPageUseCase>(
        [patients] { return std::make_unique<GetPatientsPageUseCase>(patients()); });
    locator.registerLazySingleton<ArchivePatientUseCase>(
        [patients] { return std::make_unique<ArchivePatientUseCase>(patients()); });
    locator.registerLazySingleton<SavePatientUseCase>(
        [patients] { return std::make_unique<SavePatientUseCase>(patients()); });
    locator.registerLazySingleton<SearchCountriesUseCase>(
        [] { return std::make_unique<SearchCountriesUseCase>(serviceLocator().get<CountryRepository>()); });
}

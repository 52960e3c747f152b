/*
 * Registers factories for the pathology search, the antecedent changes and the lifestyle update,
 * each of which looks up its repository when it runs and not when it is registered, so
 * MedicalComponentRepository and PatientRepository must be known to the locator by then.
 */
#include "patients/antecedents/AntecedentsRegistration.h"

#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "patients/antecedents/AntecedentUseCases.h"
#include "patients/lifestyle/UpdateLifestyleUseCase.h"

namespace {

void registerAntecedentServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<PathologyRepository>([] {
        auto source = std::make_unique<PathologyRemoteDataSource>();
        // Has to come before the move below, which leaves source null.
        source->initApiClient();
        return std::make_unique<PathologyRepository>(std::move(source));
    });
    // Captures nothing and is copied into the three factories below, so they hold no reference to
    // a local of this function after it returns.
    const auto components = []() -> MedicalComponentRepository & {
        return serviceLocator().get<MedicalComponentRepository>();
    };
    locator.registerLazySingleton<CreateMedicalComponentUseCase>(
        [components] { return std::make_unique<CreateMedicalComponentUseCase>(components()); });
    locator.registerLazySingleton<UpdateMedicalComponentUseCase>(
        [components] { return std::make_unique<UpdateMedicalComponentUseCase>(components()); });
    locator.registerLazySingleton<DeleteMedicalComponentUseCase>(
        [components] { return std::make_unique<DeleteMedicalComponentUseCase>(components()); });
    locator.registerLazySingleton<SearchPathologiesUseCase>(
        [] { return std::make_unique<SearchPathologiesUseCase>(serviceLocator().get<PathologyRepository>()); });
    locator.registerLazySingleton<UpdateLifestyleUseCase>(
        [] { return std::make_unique<UpdateLifestyleUseCase>(serviceLocator().get<PatientRepository>()); });
}

} // namespace

void registerAntecedents()
{
    ServiceRegistry::add(registerAntecedentServices);
}

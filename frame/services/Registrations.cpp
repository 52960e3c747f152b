#include "frame/services/Registrations.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

// Each feature registers its own repositories and use cases in a file of its
// own folder; this file only calls them in order.
void registerAuthServices(ServiceLocator &locator);     // frame/auth
void registerControlServices(ServiceLocator &locator);  // frame/ui
void registerPatientServices(ServiceLocator &locator);  // patients
void registerRecordServices(ServiceLocator &locator);   // patients/record
void registerAdministrationServices(ServiceLocator &locator); // administration
void registerDictationServices(ServiceLocator &locator); // consultations/dictation

namespace {

void registerUseCaseGroupA(ServiceLocator &)
{
}

void registerUseCaseGroupB(ServiceLocator &)
{
}

} // namespace

QCoro::Task<> registerUseCases()
{
    ServiceLocator &locator = serviceLocator();
    registerUseCaseGroupA(locator);
    registerUseCaseGroupB(locator);
    co_return;
}

QCoro::Task<> registerServices(std::unique_ptr<LocalStorageService> storage)
{
    co_await storage->load();
    ServiceLocator &locator = serviceLocator();
    // The service is made over the store loaded just above; the factory hands it over.
    auto shared = std::make_shared<std::unique_ptr<LocalStorageService>>(std::move(storage));
    locator.registerLazySingleton<LocalStorageService>([shared] { return std::move(*shared); });
    registerAuthServices(locator);
    registerControlServices(locator);
    registerPatientServices(locator);
    registerRecordServices(locator);
    registerAdministrationServices(locator);
    registerDictationServices(locator);
}

QCoro::Task<> setupDependencies(std::unique_ptr<LocalStorageService> storage)
{
    co_await registerUseCases();
    co_await registerServices(std::move(storage));
}

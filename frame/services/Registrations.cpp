#include "frame/services/Registrations.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

namespace {

// Each feature adds its use cases here, in registration order.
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
}

QCoro::Task<> setupDependencies(std::unique_ptr<LocalStorageService> storage)
{
    co_await registerUseCases();
    co_await registerServices(std::move(storage));
}

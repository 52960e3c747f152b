#include "frame/services/Registrations.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

#include <QList>

// The frame's features register their own repositories and use cases in a
// file of their folder; the subsystems come through ServiceRegistry.
void registerAuthServices(ServiceLocator &locator);     // frame/auth
void registerControlServices(ServiceLocator &locator);  // frame/ui

namespace {

QList<ServiceRegistry::Registration> &registrations()
{
    static QList<ServiceRegistry::Registration> list;
    return list;
}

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
    ServiceRegistry::runAll(locator);
}

QCoro::Task<> setupDependencies(std::unique_ptr<LocalStorageService> storage)
{
    co_await registerUseCases();
    co_await registerServices(std::move(storage));
}

void ServiceRegistry::add(Registration registration)
{
    registrations().append(std::move(registration));
}

void ServiceRegistry::runAll(ServiceLocator &locator)
{
    for (const Registration &registration : registrations())
        registration(locator);
}

void ServiceRegistry::clear()
{
    registrations().clear();
}

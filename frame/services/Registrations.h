#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class LocalStorageService;
class ServiceLocator;

// Fills the serviceLocator once at start-up: the use cases first, then the
// preferences store with the LocalStorageService, the frame's own services and
// those of every subsystem. Nothing is built here; each service is built at
// its first lookup.
QCoro::Task<> setupDependencies(std::unique_ptr<LocalStorageService> storage);
QCoro::Task<> registerUseCases();
QCoro::Task<> registerServices(std::unique_ptr<LocalStorageService> storage);

// The subsystems' service registrations, run by registerServices after the
// frame's own, in the order they were added. A subsystem adds its function
// once, from its register… function:
//
//     ServiceRegistry::add(registerPatientServices);
//
// where `void registerPatientServices(ServiceLocator &locator)` registers its
// repositories and use cases as lazy singletons. The registry is run anew at
// each start (each test's fixture resets the locator and starts again).
class ServiceRegistry
{
public:
    using Registration = std::function<void(ServiceLocator &)>;

    static void add(Registration registration);
    static void runAll(ServiceLocator &locator);
    // Forgets every registration (tests that compose the application anew).
    static void clear();
};

#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class LocalStorageService;

// Fills the serviceLocator once at start-up: the use cases first, then the
// preferences store with the LocalStorageService and the repositories. Nothing
// is built here; each service is built at its first lookup.
QCoro::Task<> setupDependencies(std::unique_ptr<LocalStorageService> storage);
QCoro::Task<> registerUseCases();
QCoro::Task<> registerServices(std::unique_ptr<LocalStorageService> storage);

/*
 * Clears the stored token, then the root states, which are cleared even when the store answers
 * false.
 */
#include "frame/auth/Logout.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"

QCoro::Task<bool> logout()
{
    LocalStorageService &storage = serviceLocator().get<LocalStorageService>();
    const bool deleted = co_await storage.setString(LocalStorageService::tokenKey, QString());
    RootStates::clearForLogout();
    co_return deleted;
}

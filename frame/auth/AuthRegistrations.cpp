#include "frame/auth/AccountRepository.h"
#include "frame/auth/CreateMedicalOfficeWithOwner.h"
#include "frame/services/ServiceLocator.h"

// Repositories and use cases of sign-in, sign-up and the practice; each is a lazy singleton.
void registerAuthServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<AccountRepository>();
    locator.registerLazySingleton<LoginUseCase>(
        [] { return std::make_unique<LoginUseCase>(serviceLocator().get<AccountRepository>()); });
    locator.registerLazySingleton<CreateMedicalOfficeWithOwner>([] {
        return std::make_unique<CreateMedicalOfficeWithOwner>(serviceLocator().get<AccountRepository>());
    });
}

#include "administration/users/RegisterUserUseCase.h"

#include "frame/auth/AccountRepository.h"
#include "frame/services/ServiceLocator.h"

RegisterUserUseCase::RegisterUserUseCase()
    : m_repository(serviceLocator().get<AccountRepository>())
{
}

RegisterUserUseCase::RegisterUserUseCase(AccountRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<int>> RegisterUserUseCase::call(RegisterUserParams params)
{
    return m_repository.registerUser(std::move(params.user));
}

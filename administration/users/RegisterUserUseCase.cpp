#include "administration/users/RegisterUserUseCase.h"

#include "frame/auth/AccountRepository.h"
#include "frame/net/WriteOutcome.h"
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
    // The new account's identifier; 0 is an account the back-end did not make.
    const ApiResult<int> result = co_await m_repository.registerUser(std::move(params.user));
    co_return writeoutcome::newIdOrFailure(result, QStringLiteral("Le serveur n'a pas créé le compte."));
}

#pragma once

#include "frame/auth/UserAccount.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

class AccountRepository;

struct RegisterUserParams
{
    UserAccount user;
};

// Creates a staff account; the result is the account repository's, unchanged.
// A transport error is raised to the caller, which reports it.
class RegisterUserUseCase
{
public:
    RegisterUserUseCase();
    explicit RegisterUserUseCase(AccountRepository &repository);
    virtual ~RegisterUserUseCase() = default;

    virtual QCoro::Task<ApiResult<int>> call(RegisterUserParams params);

private:
    AccountRepository &m_repository;
};

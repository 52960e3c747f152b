#pragma once

#include "frame/auth/UserAccount.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"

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

    // Once: after a time-out, the practice's users are read first, and the
    // account with the user name sent is adopted, never refused as taken.
    virtual QCoro::Task<ApiResult<int>> call(RegisterUserParams params);

    static QCoro::Task<creation::ReadBack<int>> findArrived(UserAccount sent);
    static const creation::Wording &wording();

private:
    AccountRepository &m_repository;
};

#pragma once

#include "frame/auth/LoginRemoteDataSource.h"

#include <memory>

// The user's account with the back-end. Its login forwards unchanged.
class AccountRepository
{
public:
    AccountRepository();
    explicit AccountRepository(std::unique_ptr<LoginRemoteDataSource> login);
    virtual ~AccountRepository() = default;

    virtual QCoro::Task<ApiResult<LoginReply>> login(QString userName, QString password);

private:
    std::unique_ptr<LoginRemoteDataSource> m_login;
};

// Signs a user in; an error on the way becomes [its text] with status 500.
class LoginUseCase
{
public:
    explicit LoginUseCase(AccountRepository &repository) : m_repository(repository) {}
    virtual ~LoginUseCase() = default;

    virtual QCoro::Task<ApiResult<LoginReply>> call(QString userName, QString password);

private:
    AccountRepository &m_repository;
};

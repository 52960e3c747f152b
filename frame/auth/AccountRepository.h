#pragma once

#include "frame/auth/LoginRemoteDataSource.h"
#include "frame/auth/SignUpRemoteDataSource.h"
#include "frame/auth/UserRegistrationRemoteDataSource.h"

#include <memory>

// The accounts of the back-end: the login, the sign-up of a new practice and
// the creation of staff accounts, each over a data source of its own and
// forwarded unchanged.
class AccountRepository
{
public:
    AccountRepository();
    explicit AccountRepository(std::unique_ptr<LoginRemoteDataSource> login,
                               std::unique_ptr<SignUpRemoteDataSource> signUp = {},
                               std::unique_ptr<UserRegistrationRemoteDataSource> registration = {});
    virtual ~AccountRepository() = default;

    virtual QCoro::Task<ApiResult<LoginReply>> login(QString userName, QString password);
    // Creates the practice and its first user; the new id is not kept. Raises on failure.
    virtual QCoro::Task<> createMedicalOffice(MedicalOfficeRegistration registration);
    virtual QCoro::Task<ApiResult<int>> registerUser(UserAccount account);

private:
    std::unique_ptr<LoginRemoteDataSource> m_login;
    std::unique_ptr<SignUpRemoteDataSource> m_signUp;
    std::unique_ptr<UserRegistrationRemoteDataSource> m_registration;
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

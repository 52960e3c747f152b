/*
 * Forwards each account operation to the data source that owns it, moving the arguments through.
 * LoginUseCase sits on top of the repository and passes the login task through guard::asStatus500.
 */
#include "frame/auth/AccountRepository.h"

AccountRepository::AccountRepository()
    : AccountRepository(std::make_unique<LoginRemoteDataSource>())
{
}

// Only the last two sources have a fallback: a null signUp or registration is replaced by a
// default one.
AccountRepository::AccountRepository(std::unique_ptr<LoginRemoteDataSource> login,
                                     std::unique_ptr<SignUpRemoteDataSource> signUp,
                                     std::unique_ptr<UserRegistrationRemoteDataSource> registration)
    : m_login(std::move(login))
    , m_signUp(signUp ? std::move(signUp) : std::make_unique<SignUpRemoteDataSource>())
    , m_registration(registration ? std::move(registration) : std::make_unique<UserRegistrationRemoteDataSource>())
{
}

QCoro::Task<ApiResult<int>> AccountRepository::registerUser(UserAccount account)
{
    return m_registration->registerUser(std::move(account));
}

// Awaited here rather than returned as in the two other calls, because the result is dropped and
// this task yields nothing.
QCoro::Task<> AccountRepository::createMedicalOffice(MedicalOfficeRegistration registration)
{
    co_await m_signUp->createMedicalOffice(std::move(registration));
}

QCoro::Task<ApiResult<LoginReply>> AccountRepository::login(QString userName, QString password)
{
    return m_login->login(std::move(userName), std::move(password));
}

QCoro::Task<ApiResult<LoginReply>> LoginUseCase::call(QString userName, QString password)
{
    return guard::asStatus500(m_repository.login(std::move(userName), std::move(password)));
}

#include "frame/auth/AccountRepository.h"

AccountRepository::AccountRepository()
    : AccountRepository(std::make_unique<LoginRemoteDataSource>(), std::make_unique<UserRegistrationRemoteDataSource>())
{
}

AccountRepository::AccountRepository(std::unique_ptr<LoginRemoteDataSource> login,
                                     std::unique_ptr<UserRegistrationRemoteDataSource> registration)
    : m_login(std::move(login))
    , m_registration(std::move(registration))
{
}

QCoro::Task<ApiResult<LoginReply>> AccountRepository::login(QString userName, QString password)
{
    return m_login->login(std::move(userName), std::move(password));
}

QCoro::Task<ApiResult<int>> AccountRepository::registerUser(UserAccount account)
{
    // A repository made for signing in only gets its registration source when first needed.
    if (!m_registration)
        m_registration = std::make_unique<UserRegistrationRemoteDataSource>();
    return m_registration->registerUser(std::move(account));
}

QCoro::Task<ApiResult<LoginReply>> LoginUseCase::call(QString userName, QString password)
{
    return guard::asStatus500(m_repository.login(std::move(userName), std::move(password)));
}

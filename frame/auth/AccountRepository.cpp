#include "frame/auth/AccountRepository.h"

AccountRepository::AccountRepository()
    : AccountRepository(std::make_unique<LoginRemoteDataSource>())
{
}

AccountRepository::AccountRepository(std::unique_ptr<LoginRemoteDataSource> login)
    : m_login(std::move(login))
{
}

QCoro::Task<ApiResult<LoginReply>> AccountRepository::login(QString userName, QString password)
{
    return m_login->login(std::move(userName), std::move(password));
}

QCoro::Task<ApiResult<LoginReply>> LoginUseCase::call(QString userName, QString password)
{
    return guard::asStatus500(m_repository.login(std::move(userName), std::move(password)));
}

#pragma once

#include "frame/auth/LoginReply.h"
#include "frame/net/RemoteDataSource.h"

// POST "/api/v1/accounts/login", without a token: nobody is signed in yet.
class LoginRemoteDataSource : public RemoteDataSource
{
public:
    LoginRemoteDataSource();
    virtual ~LoginRemoteDataSource() = default;

    // The copy form; any error becomes [its text] with status 500.
    virtual QCoro::Task<ApiResult<LoginReply>> login(QString userName, QString password);

private:
    QCoro::Task<ApiResult<LoginReply>> send(QString userName, QString password);
};

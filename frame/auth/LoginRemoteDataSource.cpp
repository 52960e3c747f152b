/*
 * Posts the two sign-in texts as a JSON body and turns the reply's envelope into a LoginReply;
 * login() only wraps send(), so an error raised while sending or reading becomes a result.
 */
#include "frame/auth/LoginRemoteDataSource.h"

#include "frame/auth/AuthRequests.h"

LoginRemoteDataSource::LoginRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<LoginReply>> LoginRemoteDataSource::login(QString userName, QString password)
{
    return guard::asStatus500(send(std::move(userName), std::move(password)));
}

QCoro::Task<ApiResult<LoginReply>> LoginRemoteDataSource::send(QString userName, QString password)
{
    OrderedJson body;
    body["userName"] = userName;
    body["password"] = password;
    const ApiReply reply = co_await client().post(authrequests::login, std::move(body));
    co_return replies::envelopeCopy<LoginReply>(reply, LoginReply::fromJson);
}

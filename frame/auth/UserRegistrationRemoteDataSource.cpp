#include "frame/auth/UserRegistrationRemoteDataSource.h"

#include "frame/auth/AuthRequests.h"
#include "frame/net/WriteOutcome.h"

UserRegistrationRemoteDataSource::UserRegistrationRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<int>> UserRegistrationRemoteDataSource::registerUser(UserAccount account)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(authrequests::registerUser, account.toJson());
    const Json &body = json::requireObject(reply.body);
    if (!replies::succeeded(body))
        co_return ApiResult<int>::failureWithMessages(replies::messagesOf(body));
    // The new account's identifier, or none: the use case holds a reply
    // that names none to be an account not made.
    co_return ApiResult<int>::success(writeoutcome::newIntIdIn(body));
}

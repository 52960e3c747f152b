/*
 * Posts an account as JSON on behalf of the signed-in user and turns the reply's envelope into the
 * new id or a failure.
 */
#include "frame/auth/UserRegistrationRemoteDataSource.h"

#include "frame/auth/AuthRequests.h"
#include "frame/net/WriteOutcome.h"

UserRegistrationRemoteDataSource::UserRegistrationRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<int>> UserRegistrationRemoteDataSource::registerUser(UserAccount account)
{
    // Done on each call, ahead of the post that needs the token.
    attachBearerToken();
    const ApiReply reply = co_await client().post(authrequests::registerUser, account.toJson());
    // The new account's identifier; one of none is an account not made.
    co_return writeoutcome::newIdOutcome(writeoutcome::envelopeOf<int>(reply), reply.body,
                                         QStringLiteral("Le serveur n'a pas créé le compte."));
}

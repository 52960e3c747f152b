#pragma once

#include "frame/auth/UserAccount.h"
#include "frame/net/RemoteDataSource.h"

#include <QCoro/QCoroTask>

// POST "/api/v1/accounts/register": an administrator creates a staff account
// for the practice, as the signed-in user.
class UserRegistrationRemoteDataSource : public RemoteDataSource
{
public:
    UserRegistrationRemoteDataSource();
    virtual ~UserRegistrationRemoteDataSource() = default;

    // The new user's id. A refusal carries the server's messages as they
    // came, so that the form shows them one per line; transport and reading
    // errors are raised.
    virtual QCoro::Task<ApiResult<int>> registerUser(UserAccount account);
};

#include "frame/auth/SignUpRemoteDataSource.h"

#include "frame/auth/AuthRequests.h"
#include "frame/net/WriteOutcome.h"

SignUpRemoteDataSource::SignUpRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<int> SignUpRemoteDataSource::createMedicalOffice(MedicalOfficeRegistration registration)
{
    const ApiReply reply = co_await client().post(authrequests::createMedicalOffice, registration.toJson());
    // No practice has the identifier 0: the back-end created none, and the
    // person signing up must not be sent to a login that cannot work.
    const Json &created = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::AsList);
    co_return writeoutcome::newIdOrRaise(
        created,
        QStringLiteral("Le cabinet médical n'a pas été créé\u00a0: le serveur n'a rien enregistré."));
}

#include "administration/office/MedicalOfficeRemoteDataSource.h"

#include "administration/users/UserSummaryJson.h"

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getPractitioners()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/users/practitioners"));
    co_return replies::raising<QList<UserSummary>>(
        reply, [](const Json &data) { return replies::list<UserSummary>(data, userSummaryFromJson); },
        replies::RaiseJoin::Comma);
}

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

QCoro::Task<int> MedicalOfficeRemoteDataSource::createMedicalOffice(MedicalOfficeRegistration registration)
{
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/medicalOffices/create"), registration.toJson());
    co_return replies::raising<int>(
        reply, [](const Json &data) { return json::toInt(data, "data"); }, replies::RaiseJoin::AsList);
}

#include "frame/auth/SignUpRemoteDataSource.h"

SignUpRemoteDataSource::SignUpRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<int> SignUpRemoteDataSource::createMedicalOffice(MedicalOfficeRegistration registration)
{
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/medicalOffices/create"), registration.toJson());
    co_return replies::raising<int>(
        reply, [](const Json &data) { return json::toInt(data, "data"); }, replies::RaiseJoin::AsList);
}

#include "administration/office/MedicalOfficeRemoteDataSource.h"

#include "administration/office/MedicalOfficeReplies.h"

QCoro::Task<ApiResult<MedicalOffice>> MedicalOfficeRemoteDataSource::getMedicalOffice()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medicalOffices/get"));
    co_return medicalofficereplies::office(reply);
}

QCoro::Task<int> MedicalOfficeRemoteDataSource::updateMedicalOffice(MedicalOffice office)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(QStringLiteral("/api/v1/medicalOffices/update"), office.toJson());
    co_return medicalofficereplies::officeUpdate(reply);
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getUsers()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/users"));
    co_return medicalofficereplies::users(reply);
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getPractitioners()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/users/practitioners"));
    co_return medicalofficereplies::users(reply);
}

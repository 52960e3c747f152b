/*
 * Fetches and writes the practice's record and lists its staff, with one request per method. Each
 * coroutine attaches the bearer token, suspends on the client, then hands the reply to its reader
 * in medicalofficereplies, so an exception from the reader surfaces where the task is awaited.
 */
#include "administration/office/MedicalOfficeRemoteDataSource.h"

#include "administration/Requests.h"
#include "administration/office/MedicalOfficeReplies.h"

QCoro::Task<ApiResult<MedicalOffice>> MedicalOfficeRemoteDataSource::getMedicalOffice()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(administrationrequests::medicalOffice);
    co_return medicalofficereplies::office(reply);
}

QCoro::Task<int> MedicalOfficeRemoteDataSource::updateMedicalOffice(MedicalOffice office)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(administrationrequests::updateMedicalOffice, office.toJson());
    co_return medicalofficereplies::officeUpdate(reply);
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getUsers()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(administrationrequests::users);
    co_return medicalofficereplies::users(reply);
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getPractitioners()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(administrationrequests::practitioners);
    // The practitioners are read as the same rows as the users, hence the shared reader.
    co_return medicalofficereplies::users(reply);
}

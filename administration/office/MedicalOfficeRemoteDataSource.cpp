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

QCoro::Task<ApiResult<MedicalOffice>> MedicalOfficeRemoteDataSource::getMedicalOffice()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medicalOffices/get"));
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body))
        co_return ApiResult<MedicalOffice>::success(MedicalOffice::fromJson(json::require(body, "data")));
    co_return ApiResult<MedicalOffice>::failure(replies::messagesOf(body).join(QLatin1Char(',')));
}

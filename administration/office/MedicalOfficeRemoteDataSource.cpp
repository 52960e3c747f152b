#include "administration/office/MedicalOfficeRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

#include "administration/users/UserSummaryJson.h"

namespace {

QList<UserSummary> userList(const Json &data)
{
    return replies::list<UserSummary>(data, userSummaryFromJson);
}

} // namespace

QCoro::Task<ApiResult<MedicalOffice>> MedicalOfficeRemoteDataSource::getMedicalOffice()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/medicalOffices/get"));
    const Json &body = json::requireObject(reply.body);
    if (!replies::succeeded(body))
        co_return ApiResult<MedicalOffice>::failure(replies::messagesOf(body).join(QLatin1Char(',')));
    // No office (a null or absent `data`) is a success without data: the form says so.
    const auto data = body.find("data");
    if (data == body.end() || data->is_null())
        co_return ApiResult<MedicalOffice>::success();
    co_return ApiResult<MedicalOffice>::success(MedicalOffice::fromJson(*data));
}

QCoro::Task<int> MedicalOfficeRemoteDataSource::updateMedicalOffice(MedicalOffice office)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(QStringLiteral("/api/v1/medicalOffices/update"), office.toJson());
    // The office's identifier, or 0 when the reply names none (nothing was saved).
    const Json &body = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::AsList);
    co_return int(writeoutcome::newIdIn(body).value_or(0));
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getUsers()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/users"));
    co_return replies::raising<QList<UserSummary>>(reply, userList, replies::RaiseJoin::Comma);
}

QCoro::Task<QList<UserSummary>> MedicalOfficeRemoteDataSource::getPractitioners()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/users/practitioners"));
    co_return replies::raising<QList<UserSummary>>(reply, userList, replies::RaiseJoin::Comma);
}

#include "patients/dashboard/DashboardRemoteDataSource.h"

#include "patients/Requests.h"

QCoro::Task<ApiResult<DashboardData>> DashboardRemoteDataSource::fetchUnguarded()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::dashboard);
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    if (!data.is_object())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un objet."));
    ApiResult<DashboardData> result = ApiResult<DashboardData>::success(DashboardData::fromJson(data));
    result.statusCode = 200;
    co_return result;
}

QCoro::Task<ApiResult<DashboardData>> DashboardRemoteDataSource::fetchDashboard()
{
    return guard::asStatus500(fetchUnguarded());
}

QCoro::Task<DashboardData> loadDashboard()
{
    DashboardRemoteDataSource source;
    source.initApiClient();
    QCoro::Task<ApiResult<DashboardData>> fetching = source.fetchDashboard();
    const ApiResult<DashboardData> result = co_await std::move(fetching);
    if (!result.succeeded || !result.data)
        throw AppError(result.messages.join(QLatin1Char(',')));
    co_return *result.data;
}

/*
 * Fetches the dashboard by chained coroutines: loadDashboard awaits the guarded request, which
 * attaches the token before sending and hands the reply to dashboardreplies.
 */
#include "patients/dashboard/DashboardRemoteDataSource.h"

#include "patients/dashboard/DashboardReplies.h"
#include "patients/Requests.h"

QCoro::Task<ApiResult<DashboardData>> DashboardRemoteDataSource::fetchUnguarded()
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::dashboard);
    co_return dashboardreplies::dashboard(reply);
}

QCoro::Task<ApiResult<DashboardData>> DashboardRemoteDataSource::fetchDashboard()
{
    return guard::asStatus500(fetchUnguarded());
}

QCoro::Task<DashboardData> loadDashboard()
{
    // The source lives in this coroutine's frame, so it outlasts the request that runs on it.
    DashboardRemoteDataSource source;
    source.initApiClient();
    QCoro::Task<ApiResult<DashboardData>> fetching = source.fetchDashboard();
    const ApiResult<DashboardData> result = co_await std::move(fetching);
    if (!result.succeeded || !result.data)
        throw AppError(result.messages.join(QLatin1Char(',')));
    co_return *result.data;
}

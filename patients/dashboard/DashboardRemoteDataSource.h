#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/dashboard/DashboardData.h"

// GET "/api/v1/dashboard/get": "data" must be an object and is read whole;
// "succeeded" is not read. Every error on the way is a failure with its text
// and status 500.
class DashboardRemoteDataSource : public RemoteDataSource
{
public:
    virtual ~DashboardRemoteDataSource() = default;
    virtual QCoro::Task<ApiResult<DashboardData>> fetchDashboard();

private:
    QCoro::Task<ApiResult<DashboardData>> fetchUnguarded();
};

// A new data source with its own client, then its one request; the data, or
// an AppError with the failure's messages joined by ",".
QCoro::Task<DashboardData> loadDashboard();

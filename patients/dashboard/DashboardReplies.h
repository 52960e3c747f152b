#pragma once

#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"
#include "patients/dashboard/DashboardData.h"

// How the dashboard's reply is read: the data source reads it through this,
// and so does the fuzzing target.
namespace dashboardreplies {

// "data" must be an object; success carries status 200.
ApiResult<DashboardData> dashboard(const ApiReply &reply);

} // namespace dashboardreplies

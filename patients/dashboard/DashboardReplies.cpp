/*
 * Checks the reply's JSON from the outside in before converting it. A JsonError thrown on the way
 * reaches the data source's guard, which turns it into a failed result.
 */
#include "patients/dashboard/DashboardReplies.h"

#include <nlohmann/json.hpp>

namespace dashboardreplies {

ApiResult<DashboardData> dashboard(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    if (!data.is_object())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un objet."));
    ApiResult<DashboardData> result = ApiResult<DashboardData>::success(DashboardData::fromJson(data));
    result.statusCode = 200;
    return result;
}

} // namespace dashboardreplies

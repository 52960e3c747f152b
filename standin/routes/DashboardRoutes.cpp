/*
 * Answers the dashboard request of a signed-in user with the JSON that the practice's
 * DashboardStore builds for that user.
 */
#include "standin/DashboardStore.h"
#include "standin/StandinServer.h"

namespace standin {

// The dashboard's one request.
void registerDashboardRoutes(StandinServer &server)
{
    StandinServer *s = &server;
    server.route("GET", QStringLiteral("/api/v1/dashboard/get"), Access::SignedIn,
                 [s](Request &request) { return ok(s->practice().part<DashboardStore>().dashboardJson(request.user)); });
}

} // namespace standin

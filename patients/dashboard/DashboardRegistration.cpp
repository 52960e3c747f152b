/*
 * Binds the path "/" to a factory that builds a new page per call.
 */
#include "patients/dashboard/DashboardRegistration.h"

#include "frame/routing/RoutePageRegistry.h"
#include "patients/dashboard/DashboardPage.h"

void registerDashboard()
{
    RoutePageRegistry::add(QStringLiteral("/"), [](const RouteState &) { return new DashboardPage; });
}

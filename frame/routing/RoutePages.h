#pragma once

#include "frame/routing/Router.h"

// The frame's own page of each location of the router: the sign-in pages, the
// profile and not-found pages, and a placeholder for every location whose
// owner has not given its page to RoutePageRegistry.
namespace routePages {

QWidget *registerPage(const RouteState &state);
QWidget *loginPage(const RouteState &state);
QWidget *profilePage(const RouteState &state);
QWidget *dashboardPage(const RouteState &state);
QWidget *patientsPage(const RouteState &state);
QWidget *patientDetailPage(const RouteState &state);
QWidget *patientCreationPage(const RouteState &state);
QWidget *calendarPage(const RouteState &state);
QWidget *invoicesPage(const RouteState &state);
QWidget *administrationPage(const RouteState &state);
QWidget *notFoundPage(const RouteState &state);

// The page of a subsystem that has not landed yet: its title inside the real page frame.
QWidget *placeholderPage(const QString &title, const QString &text);

} // namespace routePages

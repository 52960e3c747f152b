#pragma once

#include "frame/routing/Router.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which page each location shows. The router knows the application's
// locations and the shell branch of each; a subsystem gives the pages it owns
// from its register… function, once, before the first window opens:
//
//     RoutePageRegistry::add("/patients", [](const RouteState &) { return new PatientsPage; });
//
// A subsystem with a location the router does not know adds it with its
// branch (-1 outside the shell); the first ":name" segment fills the params:
//
//     RoutePageRegistry::addRoute("/invoice/:id", 3, builder);
//
// A location nobody filled shows the frame's placeholder page. A later `add`
// for the same location replaces the earlier one.
class RoutePageRegistry
{
public:
    struct Route
    {
        QString pattern;
        int branch = -1;
    };

    static void add(const QString &pattern, PageBuilder builder);
    static void addRoute(const QString &pattern, int branch, PageBuilder builder);

    // The builder given for a location, or an empty one.
    static PageBuilder builder(const QString &pattern);
    // Every location given a page, sorted (tests hold a rule over each page).
    static QStringList patterns();
    // The locations added by subsystems, in the order they were added.
    static const QList<Route> &addedRoutes();

    // Forgets everything given (tests that compose the application anew).
    static void clear();
};

/*
 * Keeps two process-wide stores: page builders by pattern, and the routes subsystems add, in
 * order. addRoute writes to both and add only to the first, so a location the router already knows
 * can get a page without a second route. Each store is a function-local static, built at first use
 * whatever the order of registration.
 */
#include "frame/routing/RoutePageRegistry.h"

#include <QHash>

namespace {

QHash<QString, PageBuilder> &builders()
{
    static QHash<QString, PageBuilder> map;
    return map;
}

QList<RoutePageRegistry::Route> &registeredRoutes()
{
    static QList<RoutePageRegistry::Route> list;
    return list;
}

} // namespace

void RoutePageRegistry::add(const QString &pattern, PageBuilder builder)
{
    builders().insert(pattern, std::move(builder));
}

void RoutePageRegistry::addRoute(const QString &pattern, int branch, PageBuilder builder)
{
    bool known = false;
    for (Route &route : registeredRoutes()) {
        // A pattern added again keeps its place and takes the new branch.
        if (route.pattern == pattern) {
            route.branch = branch;
            known = true;
        }
    }
    if (!known)
        registeredRoutes().append({pattern, branch});
    add(pattern, std::move(builder));
}

PageBuilder RoutePageRegistry::builder(const QString &pattern)
{
    return builders().value(pattern);
}

QStringList RoutePageRegistry::patterns()
{
    QStringList all = builders().keys();
    all.sort();
    return all;
}

const QList<RoutePageRegistry::Route> &RoutePageRegistry::addedRoutes()
{
    return registeredRoutes();
}

void RoutePageRegistry::clear()
{
    builders().clear();
    registeredRoutes().clear();
}

/*
 * Splits the requests given by ApiRequest::declared() into reads and writes, finds one by its
 * route, and compares them with the routes that are served. The results hold the pointers
 * declared() returned; nothing here creates or frees a request. servedMismatches checks both
 * directions, and an empty result means that the two sides agree.
 */
#include "tests/support/DeclaredRequests.h"

namespace testing {

QList<const ApiRequest *> declaredReads()
{
    QList<const ApiRequest *> reads;
    for (const ApiRequest *request : ApiRequest::declared())
        if (!request->writes())
            reads << request;
    return reads;
}

QList<const ApiRequest *> declaredWrites()
{
    QList<const ApiRequest *> writes;
    for (const ApiRequest *request : ApiRequest::declared())
        if (request->writes())
            writes << request;
    return writes;
}

const ApiRequest *declarationOf(const QString &route)
{
    for (const ApiRequest *request : ApiRequest::declared())
        if (request->isRoute(route))
            return request;
    return nullptr;
}

namespace {

// The route `request` reaches when its last parameter is an empty text:
// the path then ends where that segment would start.
QString routeWithoutLastText(const ApiRequest &request)
{
    // A GET of `/api/v1/drugs/:text` gives `GET /api/v1/drugs`. A last segment of another kind
    // gives an empty text, which the caller reads as no shorter route.
    QString pattern = request.pattern();
    while (pattern.endsWith(QLatin1Char('/')))
        pattern.chop(1);
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    if (!pattern.mid(slash + 1).startsWith(QLatin1String(":text")))
        return {};
    return QString::fromLatin1(request.method()) + QLatin1Char(' ') + pattern.left(slash);
}

} // namespace

QStringList servedMismatches(const QStringList &served)
{
    QStringList wrong;
    const QList<const ApiRequest *> declared = ApiRequest::declared();
    for (const ApiRequest *request : declared) {
        const bool isServed = std::any_of(served.begin(), served.end(),
                                          [request](const QString &route) { return request->isRoute(route); });
        if (!isServed)
            wrong << QStringLiteral("declared, not served by the stand-in: ") + request->route();
        // Two equal declarations meet twice in these loops, once in each order; comparing the
        // addresses keeps one order, so the pair is reported once.
        for (const ApiRequest *other : declared)
            if (other != request && other->isRoute(request->route()) && other < request)
                wrong << QStringLiteral("declared twice: ") + request->route();
    }
    for (const QString &route : served) {
        const bool isDeclared = std::any_of(declared.begin(), declared.end(), [&route](const ApiRequest *request) {
            if (request->isRoute(route))
                return true;
            // The shorter route must equal the served one exactly, parameter names included.
            const QString emptyText = routeWithoutLastText(*request);
            return !emptyText.isEmpty() && emptyText == route;
        });
        if (!isDeclared)
            wrong << QStringLiteral("served by the stand-in, declared nowhere: ") + route;
    }
    return wrong;
}

} // namespace testing

/*
 * Keeps a process-wide list of the declared requests and turns each one's pattern into the text
 * that is sent or compared. Construction adds an object's address to the list and destruction
 * takes it out, so the list owns nothing. ApiClient::send checks the verb, then has pathWith fill
 * the parameters before it resolves the address.
 */
#include "frame/net/ApiRequest.h"

#include "frame/net/ApiClient.h"

#include <algorithm>

namespace {

// Every declaration, as it is constructed: each is a constant of the program,
// there from its start to its end.
QList<const ApiRequest *> &registry()
{
    // Built on first use, inside the first declaration's constructor, so it is ready whatever
    // order static objects start in and outlives those that register in it.
    static QList<const ApiRequest *> requests;
    return requests;
}

// A route's segments, with every parameter as ":" alone and no trailing "/".
QStringList shapeOf(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        if (segment.startsWith(QLatin1Char(':')))
            segment = QStringLiteral(":");
    return segments;
}

} // namespace

ApiRequest::ApiRequest(Verb verb, RoutePattern pattern, Returns returns, Shown shown)
    : m_verb(verb)
    , m_pattern(pattern.text())
    , m_returns(returns)
    , m_shown(shown)
{
    registry().append(this);
}

ApiRequest::ApiRequest(Verb verb, RoutePattern pattern, Returns returns)
    : ApiRequest(verb, pattern, returns, Shown{})
{
}

ApiRequest::~ApiRequest()
{
    registry().removeOne(this);
}

QByteArray ApiRequest::method() const
{
    switch (m_verb) {
    case Verb::get: return "GET";
    case Verb::post: return "POST";
    case Verb::put: return "PUT";
    case Verb::del: return "DELETE";
    }
    return {};
}

QString ApiRequest::route() const
{
    return QString::fromLatin1(method()) + QLatin1Char(' ') + pattern();
}

// Decided by what comes back, not by the verb: a POST returning `answer` counts as a read.
bool ApiRequest::writes() const
{
    return m_returns == Returns::done || m_returns == Returns::newId || m_returns == Returns::written;
}

QStringList ApiRequest::screens() const
{
    QStringList names;
    for (const char *screen : m_shown.screens)
        if (screen)
            names << QString::fromUtf8(screen);
    return names;
}

QStringList ApiRequest::parameters() const
{
    QStringList names;
    for (const QString &segment : pattern().split(QLatin1Char('/')))
        if (segment.startsWith(QLatin1Char(':')))
            names << segment.mid(1);
    return names;
}

QString ApiRequest::pathWith(const QStringList &segments) const
{
    QStringList parts = pattern().split(QLatin1Char('/'));
    qsizetype next = 0;
    for (QString &part : parts) {
        if (!part.startsWith(QLatin1Char(':')))
            continue;
        if (next == segments.size())
            break;
        part = segments[next++];
    }
    // The first test catches too many values, the second too few. "/api/v1/patients/:id/details"
    // with "42" gives "/api/v1/patients/42/details"; with no value, next stays 0 against 1
    // parameter and it raises.
    if (next != segments.size() || next != parameters().size())
        throw ApiError(ApiError::Kind::InvalidAddress,
                       QStringLiteral("Requête mal formée\u00a0: %1 attend %2 valeurs, %3 données.")
                           .arg(route())
                           .arg(parameters().size())
                           .arg(segments.size()));
    return parts.join(QLatin1Char('/'));
}

bool ApiRequest::isRoute(const QString &route) const
{
    // A missing space gives -1 and a leading one 0; both mean no method, hence no match.
    const qsizetype space = route.indexOf(QLatin1Char(' '));
    return space > 0 && route.left(space).toLatin1() == method() && shapeOf(route.mid(space + 1)) == shapeOf(pattern());
}

QList<const ApiRequest *> ApiRequest::declared()
{
    // Sorts a copy, leaving the registry in construction order.
    QList<const ApiRequest *> all = registry();
    std::sort(all.begin(), all.end(), [](const ApiRequest *a, const ApiRequest *b) { return a->route() < b->route(); });
    return all;
}

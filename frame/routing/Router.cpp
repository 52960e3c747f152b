/*
 * Turns a location into a route state, and a route state into a page. go and restoreBranch both
 * pass through navigate, which matches the location, follows redirects, checks a patient's
 * identifier and asks the leave check before it stores the state. The state is stored before
 * locationChanged is emitted, so listeners find the new one in place. buildPage is a separate step
 * that picks a builder by the matched pattern. The fixed table and the routes of RoutePageRegistry
 * feed both matching and the pattern list.
 */
#include "frame/routing/Router.h"

#include "frame/routing/RoutePageRegistry.h"
#include "frame/routing/RoutePages.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

#include <QStringList>

namespace {

struct RouteEntry
{
    QString pattern;
    int branch; // -1 outside the shell
};

// In the router's order: the three pages outside the shell, then the shell's
// branches. The three routes of branch 1 are siblings: a record or the
// creation page replaces the patients list, nothing stacks.
const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> list{
        {QStringLiteral("/register"), -1},
        {QStringLiteral("/login"), -1},
        {QStringLiteral("/profile"), -1},
        {QStringLiteral("/"), 0},
        {QStringLiteral("/patients"), 1},
        {QStringLiteral("/patient/:id/details"), 1},
        {QStringLiteral("/patients/creer"), 1},
        {QStringLiteral("/appointment"), 2},
        {QStringLiteral("/invoices"), 3},
        {QStringLiteral("/administration"), 4},
    };
    return list;
}

// Empty parts are dropped, so "/patients/" matches like "/patients", and "/" gives an empty list,
// which matches the pattern "/".
QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The frame's own pages, and the placeholders of the locations whose owner
// has not registered a page.
PageBuilder defaultBuilder(const QString &pattern)
{
    using namespace routePages;
    static const QHash<QString, PageBuilder> builders{
        {QStringLiteral("/register"), registerPage},
        {QStringLiteral("/login"), loginPage},
        {QStringLiteral("/profile"), profilePage},
        {QStringLiteral("/"), dashboardPage},
        {QStringLiteral("/patients"), patientsPage},
        {QStringLiteral("/patient/:id/details"), patientDetailPage},
        {QStringLiteral("/patients/creer"), patientCreationPage},
        {QStringLiteral("/appointment"), calendarPage},
        {QStringLiteral("/invoices"), invoicesPage},
        {QStringLiteral("/administration"), administrationPage},
    };
    // The fallback is itself a builder, so buildPage can call the result without testing it.
    return builders.value(pattern, notFoundPage);
}

} // namespace

Router::Router(QObject *parent)
    : QObject(parent)
{
    reset();
}

// Drops the builders set on this router and goes back to the initial location, without asking the
// leave check or emitting locationChanged.
void Router::reset()
{
    m_builders.clear();
    m_state = match(initialLocation);
}

QString Router::branchInitialLocation(int branch)
{
    static const QStringList locations{QStringLiteral("/"), QStringLiteral("/patients"),
                                       QStringLiteral("/appointment"), QStringLiteral("/invoices"),
                                       QStringLiteral("/administration")};
    // An index outside 0 to 4, such as the -1 of a page outside the shell, gives the initial
    // location.
    return locations.value(branch, initialLocation);
}

QStringList Router::patterns()
{
    QStringList all;
    for (const RouteEntry &entry : routeTable())
        all.append(entry.pattern);
    // A subsystem may add a pattern the table already has; it is listed once.
    for (const RoutePageRegistry::Route &added : RoutePageRegistry::addedRoutes())
        if (!all.contains(added.pattern))
            all.append(added.pattern);
    return all;
}

RouteState Router::match(const QString &location)
{
    RouteState state;
    state.location = location.isEmpty() ? initialLocation : location;
    const int query = state.location.indexOf(QLatin1Char('?'));
    // Only the path takes part in matching: "/patients?x=1" matches as "/patients", while location
    // keeps the query.
    state.path = query < 0 ? state.location : state.location.left(query);
    const QStringList segments = segmentsOf(state.path);
    // Works on a copy, so the additions do not reach the static table. They come after its entries
    // and the first match wins, so an added route cannot take a location the table already
    // matches.
    QList<RouteEntry> all = routeTable();
    for (const RoutePageRegistry::Route &added : RoutePageRegistry::addedRoutes())
        all.append({added.pattern, added.branch});
    for (const RouteEntry &entry : all) {
        const QStringList wanted = segmentsOf(entry.pattern);
        if (wanted.size() != segments.size())
            continue;
        QHash<QString, QString> params;
        bool matches = true;
        for (qsizetype i = 0; i < wanted.size() && matches; ++i) {
            // For "/patient/42/details" against "/patient/:id/details", the outer segments must be
            // equal and params gets "id" = "42". The sizes were compared above, so segments[i] is
            // in range.
            if (wanted[i].startsWith(QLatin1Char(':')))
                params.insert(wanted[i].mid(1), segments[i]);
            else
                matches = wanted[i] == segments[i];
        }
        if (matches) {
            state.pattern = entry.pattern;
            state.params = params;
            state.branch = entry.branch;
            return state;
        }
    }
    // With no match the pattern stays empty, which buildPage turns into the not-found page.
    return state;
}

std::optional<QString> Router::authRedirect(const RouteState &state)
{
    // Signing up must work without a token. "/login" needs no such exception, because navigate
    // stops at a redirect to the location it already has.
    if (state.pattern == QLatin1String("/register"))
        return std::nullopt;
    try {
        if (serviceLocator().get<LocalStorageService>().getString(LocalStorageService::tokenKey).isEmpty())
            return QStringLiteral("/login");
    } catch (...) {
        // A store we cannot read signs nobody in.
        return QStringLiteral("/login");
    }
    return std::nullopt;
}

void Router::go(const QString &location, const QVariant &extra)
{
    navigate(location, extra, true);
}

void Router::restoreBranch(const QString &location)
{
    navigate(location, {}, false);
}

void Router::navigate(QString location, QVariant extra, bool rebuild)
{
    RouteState next = match(location);
    // A redirect to the location already asked for counts as none; a few
    // hops at most, so a faulty rule cannot loop.
    for (int hop = 0; hop < 5; ++hop) {
        // Without a token, "/invoices" becomes "/login" on the first hop; the second hop asks for
        // "/login" again, which ends the loop.
        const std::optional<QString> redirect = authRedirect(next);
        if (!redirect || *redirect == next.location)
            break;
        next = match(*redirect);
        // The extra was meant for the location first asked for, so the target of a redirect does
        // not receive it.
        extra = {};
        rebuild = true;
    }
    // The identifier must read as a decimal int, so "/patient/abc/details" leads to the patients
    // list. This comes after the redirects, so a user without a token is sent to "/login" first.
    // The nested call does the whole navigation, and the return keeps this one from storing its
    // own state over it.
    if (next.pattern == QLatin1String("/patient/:id/details")) {
        bool isNumber = false;
        next.params.value(QStringLiteral("id")).toInt(&isNumber, 10);
        if (!isNumber) {
            navigate(QStringLiteral("/patients"), {}, true);
            return;
        }
    }
    next.extra = std::move(extra);
    next.rebuild = rebuild;
    // The check receives the complete state, extra and rebuild included, so that it can be held
    // and given to proceed later. When it answers false, the current state stays and no signal is
    // sent.
    if (!m_proceeding && m_leaveOwner && m_leaveCheck && !m_leaveCheck(next))
        return;
    m_state = std::move(next);
    Q_EMIT locationChanged();
}

QWidget *Router::buildPage(const RouteState &state) const
{
    if (state.pattern.isEmpty())
        return routePages::notFoundPage(state);
    // A builder set on this router (tests), then the owner's page, then the frame's.
    PageBuilder builder = m_builders.value(state.pattern);
    if (!builder)
        builder = RoutePageRegistry::builder(state.pattern);
    if (!builder)
        builder = defaultBuilder(state.pattern);
    return builder(state);
}

void Router::setLeaveCheck(QObject *owner, LeaveCheck check)
{
    m_leaveOwner = owner;
    m_leaveCheck = std::move(check);
}

// Navigates again to a held state with the leave check switched off. The location is matched
// afresh, so the token and identifier rules apply once more.
void Router::proceed(const RouteState &held)
{
    m_proceeding = true;
    navigate(held.location, held.extra, held.rebuild);
    m_proceeding = false;
}

void Router::setPageBuilder(const QString &pattern, PageBuilder builder)
{
    m_builders.insert(pattern, std::move(builder));
}

// One router for the whole process, created at the first call. It is never deleted, so it does not
// depend on the order in which statics are destroyed at exit.
Router &appRouter()
{
    static Router *router = new Router;
    return *router;
}

// The widget plays no part in the choice of router: each caller reaches the shared one.
void goToPath(QWidget *, const QString &path, const QVariant &extra)
{
    appRouter().go(path, extra);
}

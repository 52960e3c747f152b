#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

// The location being shown, as the page builders see it.
struct RouteState
{
    QString location;              // full text, path with query
    QString path;                  // without the query
    QString pattern;               // the matched route, "" when none matched
    QHash<QString, QString> params; // ":name" segments
    QVariant extra;                // the value handed along by the navigation
    int branch = -1;               // shell branch, -1 outside the shell
    // False when a branch is re-entered where it was left: its page keeps its state.
    bool rebuild = true;
};

using PageBuilder = std::function<QWidget *(const RouteState &)>;

// The application's single router. Pages navigate by location: the router
// runs the sign-in redirect, matches the route and tells the root view what
// to show. It never stacks pages: a location replaces the current page of the
// branch that owns it.
class Router : public QObject
{
    Q_OBJECT

public:
    static inline const QString initialLocation = QStringLiteral("/");
    static constexpr int branchCount = 5;

    explicit Router(QObject *parent = nullptr);

    const RouteState &state() const { return m_state; }
    QString location() const { return m_state.location; }

    // Goes to a location, handing `extra` to its page builder.
    void go(const QString &location, const QVariant &extra = {});
    // Goes to the location a branch was left at, keeping its page.
    void restoreBranch(const QString &location);

    // The first location of each shell branch, in destination order.
    static QString branchInitialLocation(int branch);

    // The route a path matches; pattern "" when none does.
    static RouteState match(const QString &location);
    // Every route a location can match, the frame's and the subsystems'.
    static QStringList patterns();

    // Where the sign-in rule sends a location instead, or nothing.
    static std::optional<QString> authRedirect(const RouteState &state);

    // The page of a matched route: a builder set here, else the one its owner
    // gave RoutePageRegistry, else the frame's placeholder.
    QWidget *buildPage(const RouteState &state) const;
    // Replaces a location's page on this router only (tests).
    void setPageBuilder(const QString &pattern, PageBuilder builder);

    // Back to the initial location without the builders set here (tests).
    void reset();

    // Asked before a navigation replaces what is shown: false holds the
    // navigation back, and the check carries it on later with `proceed` once
    // the user has answered. Only while `owner` lives.
    using LeaveCheck = std::function<bool(const RouteState &next)>;
    void setLeaveCheck(QObject *owner, LeaveCheck check);
    // Goes where a held navigation was going, without asking again.
    void proceed(const RouteState &held);

Q_SIGNALS:
    void locationChanged();

private:
    void navigate(QString location, QVariant extra, bool rebuild);

    RouteState m_state;
    QHash<QString, PageBuilder> m_builders;
    QPointer<QObject> m_leaveOwner;
    LeaveCheck m_leaveCheck;
    bool m_proceeding = false;
};

Router &appRouter();

// Navigation from any page: goes to the path, replacing the current location.
void goToPath(QWidget *context, const QString &path, const QVariant &extra = {});

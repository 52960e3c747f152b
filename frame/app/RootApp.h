#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "frame/shell/ScaffoldWithNestedNavigation.h"

class QStackedLayout;
class ScaffoldWithNestedNavigation;
class Router;

// The view at the root of the window: it shows what the router's location
// names, either a page outside the shell (login, sign-up, profile, not found)
// or the navigation shell, and takes the keyboard focus away when the user
// clicks outside any control.
class RootApp : public QWidget
{
    Q_OBJECT

public:
    explicit RootApp(QWidget *parent = nullptr);
    ~RootApp() override;

    ScaffoldWithNestedNavigation *shell() const { return m_shell; }
    // The page outside the shell, or nullptr while the shell shows.
    QWidget *page() const { return m_page; }
    // What shows now: the shell's current page or the page outside it.
    QWidget *currentPage() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLocation();
    // What this computer kept for the user is told at the start of every
    // signed-in session, once.
    void noticeSessionStart(const RouteState &state);
    // Whether a navigation to `next` may go at once; otherwise it asks about
    // the typing on the page it would replace and goes on once answered.
    bool mayLeaveFor(const RouteState &next);
    QCoro::Task<> askThenGo(QList<QPointer<QWidget>> replaced, RouteState next);

    Router &m_router;
    QStackedLayout *m_layout = nullptr;
    QPointer<ScaffoldWithNestedNavigation> m_shell;
    QPointer<QWidget> m_page;
    bool m_askingToLeave = false;
    bool m_sessionNoticed = false;
};

#pragma once

#include "frame/routing/Router.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QStackedWidget;
class QVBoxLayout;
class ShellNavigationRail;
class ShellBottomBar;

// The navigation shell: five branches, each with its own page and the
// location it was left at, a side rail at 600 px and wider, a bottom bar
// below. It lives while the location is inside the shell.
class ScaffoldWithNestedNavigation : public QWidget
{
    Q_OBJECT

public:
    explicit ScaffoldWithNestedNavigation(Router &router, QWidget *parent = nullptr);

    // Shows the router's location in the branch that owns it.
    void showLocation(const RouteState &state);

    int currentIndex() const { return m_current; }
    QString branchLocation(int branch) const { return m_branches[size_t(branch)].location; }
    QWidget *branchPage(int branch) const { return m_branches[size_t(branch)].page; }
    QWidget *currentPage() const { return branchPage(m_current); }

    ShellNavigationRail *rail() const { return m_rail; }
    ShellBottomBar *bottomBar() const { return m_bottomBar; }

    // The page that showing `state` would replace, or nullptr when it keeps it.
    QWidget *pageReplacedBy(const RouteState &state) const;

    // Destination i chosen in the rail or the bar.
    void selectDestination(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Branch
    {
        QWidget *container = nullptr;
        QPointer<QWidget> page;
        QString location;
    };

    void updateLayout();
    bool keeps(const RouteState &state) const;
    void focusPage(QWidget *page);

    Router &m_router;
    QStackedWidget *m_stack = nullptr;
    ShellNavigationRail *m_rail = nullptr;
    ShellBottomBar *m_bottomBar = nullptr;
    std::array<Branch, Router::branchCount> m_branches;
    int m_current = 0;
};

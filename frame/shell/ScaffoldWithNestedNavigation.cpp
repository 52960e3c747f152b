#include "frame/shell/ScaffoldWithNestedNavigation.h"

#include "frame/shell/PageFrame.h"
#include "frame/shell/ShellNavigation.h"
#include "frame/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Once a replaced page is gone, what it alone used goes with it.
void releaseAfterPage(QWidget *page)
{
    QObject::connect(page, &QObject::destroyed, qApp, [] {
        QTimer::singleShot(0, qApp, [] {
            // The style keeps the pieces it painted (scroll bars, frames,
            // panels) by size and palette, and the page's widgets had palettes
            // of their own: none of its pieces can be drawn again, yet they
            // would stay, a few kilobytes a page, until the cache's 10 MB were
            // full. The pieces still in use are painted again on the next frame.
            QPixmapCache::clear();
            // A page holds hundreds of widgets, their styles and texts; the
            // allocator is asked to hand the pages it freed back to the
            // system, or a day of records keeps the largest one's memory.
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    });
}

} // namespace

ScaffoldWithNestedNavigation::ScaffoldWithNestedNavigation(Router &router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    setObjectName(QStringLiteral("ScaffoldWithNestedNavigation"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto select = [this](int index) { selectDestination(index); };
    m_rail = new ShellNavigationRail(select, this);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("shellBranches"));
    for (int i = 0; i < Router::branchCount; ++i) {
        Branch &branch = m_branches[size_t(i)];
        branch.container = new QWidget(m_stack);
        branch.container->setObjectName(QStringLiteral("branch%1").arg(i));
        auto *layout = new QVBoxLayout(branch.container);
        layout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(branch.container);
    }
    row->addWidget(m_rail);
    row->addWidget(m_stack, 1);
    outer->addLayout(row, 1);
    m_bottomBar = new ShellBottomBar(select, this);
    outer->addWidget(m_bottomBar);
    updateLayout();
}

void ScaffoldWithNestedNavigation::showLocation(const RouteState &state)
{
    if (state.branch < 0 || state.branch >= Router::branchCount)
        return;
    Branch &branch = m_branches[size_t(state.branch)];
    if (!keeps(state)) {
        QWidget *page = m_router.buildPage(state);
        if (branch.page) {
            // Out of sight at once; deleted once the event that led here is done with it.
            branch.container->layout()->removeWidget(branch.page);
            branch.page->hide();
            releaseAfterPage(branch.page);
            branch.page->deleteLater();
        }
        if (page) {
            page->setParent(branch.container);
            branch.container->layout()->addWidget(page);
            page->show();
        }
        branch.page = page;
    }
    branch.location = state.location;
    m_current = state.branch;
    m_stack->setCurrentIndex(m_current);
    m_rail->refresh(m_current);
    m_bottomBar->refresh(m_current);
    focusPage(branch.page);
}

void ScaffoldWithNestedNavigation::focusPage(QWidget *page)
{
    // The keyboard goes on in the page now shown: its first Tab reaches its
    // first field, not the rail, and what led here (a destination of the
    // rail, a field of the page left and hidden) keeps neither the focus nor
    // its mark. A field the page gave the focus to itself keeps it. The
    // window's own focus is read, so a dialog open over it keeps the keyboard
    // until it closes.
    if (!page || !page->isVisibleTo(window()))
        return;
    // Within a page's frame, the Tab after the focus goes to the content's
    // first field, the top bar coming after the page's own fields (a focus
    // Qt moved there as the former page hid is not the page's choice).
    PageFrame *frame = qobject_cast<PageFrame *>(page);
    if (!frame)
        frame = page->findChild<PageFrame *>();
    QWidget *content = frame && frame->body() ? frame->body() : page;
    QWidget *focused = window()->focusWidget();
    if (focused && content->isAncestorOf(focused))
        return;
    content->setFocus(Qt::OtherFocusReason);
}

bool ScaffoldWithNestedNavigation::keeps(const RouteState &state) const
{
    const Branch &branch = m_branches[size_t(state.branch)];
    // The dashboard is one constant page for the life of the shell; every
    // other page starts afresh whenever the router builds it again, unless
    // its branch is only being re-entered where it was left.
    return branch.page && ((state.branch == 0) || (!state.rebuild && branch.location == state.location));
}

QWidget *ScaffoldWithNestedNavigation::pageReplacedBy(const RouteState &state) const
{
    if (state.branch < 0 || state.branch >= Router::branchCount || keeps(state))
        return nullptr;
    return m_branches[size_t(state.branch)].page;
}

void ScaffoldWithNestedNavigation::selectDestination(int index)
{
    if (index == m_current) {
        // Choosing the shown branch again returns it to its first location.
        m_router.go(Router::branchInitialLocation(index));
        return;
    }
    const QString kept = m_branches[size_t(index)].location;
    if (kept.isEmpty())
        m_router.go(Router::branchInitialLocation(index));
    else
        m_router.restoreBranch(kept);
}

void ScaffoldWithNestedNavigation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void ScaffoldWithNestedNavigation::updateLayout()
{
    const bool wide = width() >= theme::wideLayoutWidth;
    m_rail->setVisible(wide);
    m_bottomBar->setVisible(!wide);
    m_rail->refresh(m_current);
    m_bottomBar->refresh(m_current);
}

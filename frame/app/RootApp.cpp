#include "frame/app/RootApp.h"

#include "frame/auth/SignInNotices.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextEdit>
#include <QTimer>

RootApp::RootApp(QWidget *parent)
    : QWidget(parent)
    , m_router(appRouter())
{
    setObjectName(QStringLiteral("RootApp"));
    // The window's own minimum size rules; the pages adapt to any width.
    setMinimumSize(1, 1);
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_router, &Router::locationChanged, this, &RootApp::showLocation);
    qApp->installEventFilter(this);
    m_router.setLeaveCheck(this, [this](const RouteState &next) { return mayLeaveFor(next); });
    // The router outlives this view: show its location anew, through the
    // redirect, as the first frame.
    m_router.go(m_router.location(), m_router.state().extra);
}

RootApp::~RootApp()
{
    qApp->removeEventFilter(this);
}

QWidget *RootApp::currentPage() const
{
    if (m_shell && m_layout->currentWidget() == m_shell)
        return m_shell->currentPage();
    return m_page;
}

bool RootApp::mayLeaveFor(const RouteState &next)
{
    // Outside the shell everything shown goes; inside, the page outside it
    // and the page of the branch that the location rebuilds.
    QList<QPointer<QWidget>> replaced;
    if (next.branch < 0) {
        replaced.append(this);
    } else {
        if (m_page)
            replaced.append(m_page.data());
        if (m_shell)
            if (QWidget *page = m_shell->pageReplacedBy(next))
                replaced.append(page);
    }
    bool unsaved = false;
    for (const QPointer<QWidget> &scope : replaced)
        unsaved = unsaved || !unsavedtyping::unsavedWithin(scope).isEmpty();
    if (!unsaved)
        return true;
    // One question at a time; a navigation asked for meanwhile waits for none.
    if (!m_askingToLeave && !unsavedtyping::asking())
        (void)askThenGo(replaced, next);
    return false;
}

QCoro::Task<> RootApp::askThenGo(QList<QPointer<QWidget>> replaced, RouteState next)
{
    QPointer<RootApp> self(this);
    m_askingToLeave = true;
    bool drop = true;
    for (const QPointer<QWidget> &scope : replaced) {
        if (!scope)
            continue;
        drop = co_await unsavedtyping::mayDrop(scope, this);
        if (!self || !drop)
            break;
    }
    if (!self)
        co_return;
    m_askingToLeave = false;
    if (drop)
        m_router.proceed(next);
}

void RootApp::showLocation()
{
    const RouteState &state = m_router.state();
    noticeSessionStart(state);
    if (state.branch >= 0) {
        if (m_page) {
            m_page->deleteLater();
            m_page = nullptr;
        }
        if (!m_shell) {
            m_shell = new ScaffoldWithNestedNavigation(m_router, this);
            m_layout->addWidget(m_shell);
        }
        m_shell->showLocation(state);
        m_layout->setCurrentWidget(m_shell);
        return;
    }
    // Leaving the shell discards it with its branches: the next entry starts
    // again on the location it names.
    QWidget *page = m_router.buildPage(state);
    if (m_page)
        m_page->deleteLater();
    if (m_shell) {
        m_shell->deleteLater();
        m_shell = nullptr;
    }
    m_page = page;
    if (page) {
        m_layout->addWidget(page);
        m_layout->setCurrentWidget(page);
    }
}

void RootApp::noticeSessionStart(const RouteState &state)
{
    // The router lets no location but these two through without a token:
    // every other one is a signed-in session's, whether it began with the
    // password or with the session the keychain kept.
    const bool signedIn = state.pattern != QLatin1String("/login") && state.pattern != QLatin1String("/register");
    if (!signedIn) {
        m_sessionNoticed = false;
        return;
    }
    if (m_sessionNoticed)
        return;
    m_sessionNoticed = true;
    // Once the first page of the session is on screen.
    QTimer::singleShot(0, this, [self = QPointer<RootApp>(this)] {
        if (self && self->window())
            signInNotices::showAll(self->window());
    });
}

bool RootApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != window())
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (!focused || widget == focused || focused->isAncestorOf(widget))
        return false;
    // A click that a control handles itself (a button, a field, a list)
    // keeps its usual meaning; a click on the page's background ends editing.
    for (QWidget *w = widget; w && w != window(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w)
            || (w->focusPolicy() & Qt::ClickFocus))
            return false;
    }
    focused->clearFocus();
    return false;
}

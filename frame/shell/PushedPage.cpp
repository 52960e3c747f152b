/*
 * Lays a page over another by making a host widget the child of the covered one, with no change to
 * routing. pushFullPage finds the page to cover, moves up past the hosts already on it, then
 * suspends until the new host emits closed, from close or from its destructor. closePushedPage and
 * pushedPageOver find hosts through the widget tree, the sole record of what is pushed.
 */
#include "frame/shell/PushedPage.h"

#include "frame/shell/ScaffoldWithNestedNavigation.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The page of the shell's branch that encloses `context`, or its window
// when it stands outside the shell.
QWidget *pushTargetOf(QWidget *context)
{
    if (!context)
        return nullptr;
    // In the shell the widgets nest as stack, branch container, page, so the page is the widget
    // whose grandparent is the stack.
    for (QWidget *w = context; w; w = w->parentWidget()) {
        QWidget *container = w->parentWidget();
        auto *stack = container ? qobject_cast<QStackedWidget *>(container->parentWidget()) : nullptr;
        if (stack && stack->objectName() == QLatin1String("shellBranches"))
            return w;
    }
    return context->window();
}

// The host pushed directly over `covered` and still shown, or nullptr.
PushedPageHost *hostOver(QWidget *covered)
{
    // A host that close has hidden lives on until its deferred deletion, so it is skipped here.
    // isVisibleTo works even while covered itself is off screen.
    const auto hosts = covered->findChildren<PushedPageHost *>(QString(), Qt::FindDirectChildrenOnly);
    for (PushedPageHost *host : hosts)
        if (host->isVisibleTo(covered))
            return host;
    return nullptr;
}

} // namespace

PushedPageHost::PushedPageHost(QWidget *page, QWidget *covered)
    : QWidget(covered)
    , m_page(page)
{
    setObjectName(QStringLiteral("pushedPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pushedPage { background: #FAFAFA; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page->setParent(this);
    layout->addWidget(page);
    setGeometry(covered->rect());
    // No layout of the covered page manages the host, so the filter keeps it at that page's size.
    covered->installEventFilter(this);
    show();
    raise();
    page->show();
}

PushedPageHost::~PushedPageHost()
{
    // The page beneath went away with its pushed page: the push ends too.
    if (!m_closed)
        Q_EMIT closed();
}

void PushedPageHost::close()
{
    if (m_closed)
        return;
    // Set before the signal, so neither a second close nor the destructor emits closed again.
    m_closed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

bool PushedPageHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> pushFullPage(QWidget *page, QWidget *context)
{
    QWidget *covered = pushTargetOf(context);
    if (!page || !covered) {
        delete page;
        co_return;
    }
    // Pushed over a pushed page, the new one covers the one below it.
    while (PushedPageHost *host = hostOver(covered))
        covered = host->page();
    // The watch has no parent, so it outlives a host destroyed with the page beneath and can still
    // receive the queued call.
    auto *watch = new PushedPageWatch;
    auto *host = new PushedPageHost(page, covered);
    QObject::connect(host, &PushedPageHost::closed, watch,
                     [watch] { QMetaObject::invokeMethod(watch, &PushedPageWatch::finished, Qt::QueuedConnection); });
    co_await qCoro(watch, &PushedPageWatch::finished);
    delete watch;
}

void closePushedPage(QWidget *from)
{
    for (QWidget *w = from; w; w = w->parentWidget())
        if (auto *host = qobject_cast<PushedPageHost *>(w)) {
            host->close();
            return;
        }
}

QWidget *pushedPageOver(QWidget *context)
{
    QWidget *covered = pushTargetOf(context);
    QWidget *top = nullptr;
    while (covered) {
        PushedPageHost *host = hostOver(covered);
        if (!host)
            break;
        top = host->page();
        covered = top;
    }
    return top;
}

/*
 * Shows a view over a window, in an overlay sliding in from the right or as a page's bottom sheet.
 * openSidePanel() builds the overlay and suspends until a SidePanelOutcome settles; closePanel()
 * finds the holder by climbing the parents, and a click on the barrier closes the overlay after
 * asking about unsaved typing. The overlay takes the keyboard focus while open and hands it back
 * on closing. A value reaches the caller through openSidePanel() alone: openFullPage() returns
 * none.
 */
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/UnsavedTyping.h"

#include "frame/shell/PageFrame.h"
#include "frame/ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int panelWidth = 600;

// Set by openSidePanel() alone. The QPointer empties itself when the overlay is deleted, so
// closing needs no reset.
QPointer<SidePanelOverlay> &shownPanel()
{
    static QPointer<SidePanelOverlay> overlay;
    return overlay;
}

// The panel's name is its title: the first text it shows.
QString panelTitle(QWidget *view)
{
    if (!view->accessibleName().isEmpty())
        return view->accessibleName();
    if (!view->windowTitle().isEmpty())
        return view->windowTitle();
    // isHidden() rather than isVisible(), so a title counts even before the panel is on screen.
    // Declared rich text is skipped because text() would give its markup.
    for (QLabel *label : view->findChildren<QLabel *>())
        if (!label->isHidden() && !label->text().trimmed().isEmpty() && label->textFormat() != Qt::RichText)
            return label->text().simplified();
    return {};
}

// Gives the focus back to `target`, at once or, while it is busy, as soon as
// it takes input again.
class FocusReturn : public QObject
{
public:
    explicit FocusReturn(QWidget *target) : QObject(target), m_target(target) { target->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // EnabledChange comes for disabling too, hence the isEnabled() test. The filter serves
        // once, then deletes itself through the event loop since it is still running here; as a
        // child of the target it otherwise goes with it.
        if (watched == m_target && event->type() == QEvent::EnabledChange && m_target->isEnabled()) {
            QWidget *now = QApplication::focusWidget();
            // Unless the user has gone on meanwhile, into another panel or a dialog.
            if (!now || now->window() == m_target->window())
                m_target->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_target;
};

// A visible but disabled target cannot take the focus yet and gets a FocusReturn; a hidden one is
// left alone.
void returnFocusTo(QWidget *target)
{
    if (target->isEnabled() && target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
    else if (target->isVisible())
        new FocusReturn(target);
}

// A widget with a focus proxy is passed over, as focus set on it would land on another widget.
bool takesTab(QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// White, the two left corners rounded (18 px), square on the right. A
// dialog to a screen reader; Tab goes round inside it, never to the page
// behind its barrier.
class PanelSurface : public QWidget
{
public:
    PanelSurface(bool rounded, QWidget *parent)
        : QWidget(parent)
        , m_rounded(rounded)
    {
        setObjectName(QStringLiteral("sidePanel"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath path;
        const qreal radius = m_rounded ? 18 : 0;
        path.moveTo(r.right() + 1, r.top());
        path.lineTo(r.left() + radius, r.top());
        path.quadTo(r.left(), r.top(), r.left(), r.top() + radius);
        path.lineTo(r.left(), r.bottom() + 1 - radius);
        path.quadTo(r.left(), r.bottom() + 1, r.left() + radius, r.bottom() + 1);
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
    }

    // Qt passes a Tab up from the focused widget through its parents, so it ends here. The walk
    // follows the window's circular focus chain, skips what lies outside the panel and stops when
    // back at its start. It returns true even then: false would let the Tab travel on to the
    // parents and out of the panel.
    bool focusNextPrevChild(bool next) override
    {
        QWidget *start = QApplication::focusWidget();
        if (!start || !isAncestorOf(start))
            start = this;
        QWidget *w = start;
        for (;;) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == start)
                break;
            if (isAncestorOf(w) && takesTab(w)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return true;
    }

private:
    bool m_rounded;
};

class PanelInterface : public QAccessibleWidget
{
public:
    PanelInterface(QWidget *panel) : QAccessibleWidget(panel, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QList<QWidget *> views = widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            return views.isEmpty() ? QString() : panelTitle(views.first());
        }
        return QAccessibleWidget::text(t);
    }
};


} // namespace

SidePanelOverlay::SidePanelOverlay(QWidget *view, QWidget *window, bool fullWidth)
    : QWidget(window)
    , m_view(view)
    , m_fullWidth(fullWidth)
{
    setObjectName(QStringLiteral("sidePanelOverlay"));
    setGeometry(window->rect());
    m_panel = new PanelSurface(!fullWidth, this);
    // Its interface is a dialog's, in place of the plain widget's Qt would give.
    if (QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(m_panel))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
    QAccessible::registerAccessibleInterface(new PanelInterface(m_panel));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here the view belongs to the panel and is deleted with the overlay.
    view->setParent(m_panel);
    layout->addWidget(view);
    auto *shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(30);
    shadow->setOffset(-4, 0);
    shadow->setColor(QColor(0, 0, 0, 80));
    m_panel->setGraphicsEffect(shadow);
    window->installEventFilter(this);
    // The focus goes into the panel and comes back where it was when it closes.
    // A button busy while the panel opens has let the focus go on: the
    // focus comes back to it rather than to where it went.
    QWidget *opener = accessibility::lastActivated();
    // Must be read before takeFocus() moves the focus. The opener counts only when it is disabled
    // and in this window; otherwise the widget focused now is kept.
    m_returnFocus = opener && !opener->isEnabled() && opener->window() == window ? opener : QApplication::focusWidget();
    show();
    raise();
    const QRect target = panelGeometry();
    // Starts just past the right edge: in a 1000 px window a 600 px panel slides from x 1000 to x
    // 400.
    m_panel->setGeometry(target.translated(target.width(), 0));
    m_panel->show();
    auto *slide = new QPropertyAnimation(m_panel, "pos", this);
    slide->setDuration(250);
    slide->setStartValue(target.topLeft() + QPoint(target.width(), 0));
    slide->setEndValue(target.topLeft());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // Comes after the panel is shown, since takesTab() refuses widgets that are not visible.
    takeFocus();
}

// Follows the focus chain from the panel and stops at the first widget outside it. With nothing to
// tab to, the panel itself is made focusable, so the keyboard still leaves the page behind.
void SidePanelOverlay::takeFocus()
{
    for (QWidget *w = m_panel->nextInFocusChain(); w && w != m_panel; w = w->nextInFocusChain()) {
        if (!m_panel->isAncestorOf(w))
            break;
        if (takesTab(w)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    m_panel->setFocusPolicy(Qt::StrongFocus);
    m_panel->setFocus(Qt::ActiveWindowFocusReason);
}

// A window narrower than the panel gives it the whole width: at 480 px it starts at x 0.
QRect SidePanelOverlay::panelGeometry() const
{
    const int w = m_fullWidth ? width() : qMin(panelWidth, width());
    return {width() - w, 0, w, height()};
}

// m_closing makes the first call win, even if a slot on closed() closes again. The overlay is
// hidden at once but deleted from the event loop, since the call may come from a widget inside it.
void SidePanelOverlay::close(const QVariant &value)
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    if (m_returnFocus)
        returnFocusTo(m_returnFocus);
    Q_EMIT closed(value);
    deleteLater();
}

void SidePanelOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void SidePanelOverlay::mousePressEvent(QMouseEvent *event)
{
    // A click on the barrier beside the panel closes it without a value,
    // once the typing in it, if any, may go.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        (void)closeFromBarrier(this);
}

// Static and holding a QPointer by value, because the overlay may be deleted while the question is
// open; hence the second check after the await. A click made while a question is already being
// asked is ignored.
QCoro::Task<> SidePanelOverlay::closeFromBarrier(QPointer<SidePanelOverlay> overlay)
{
    if (!overlay || unsavedtyping::asking())
        co_return;
    const bool drop = co_await unsavedtyping::mayDrop(overlay->m_view, overlay);
    if (overlay && drop)
        overlay->close(QString());
}

bool SidePanelOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_panel->setGeometry(panelGeometry());
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<QVariant> openSidePanel(QWidget *view, QWidget *context)
{
    QWidget *window = context ? context->window() : nullptr;
    // The view is taken over from the call on, so it is deleted even when there is no window to
    // show it in.
    if (!window || !view) {
        delete view;
        co_return QVariant(QString());
    }
    QPointer<SidePanelOverlay> overlay = new SidePanelOverlay(view, window, false);
    shownPanel() = overlay;
    // Owned by the suspended coroutine and used as the context of both connections, which end with
    // it.
    auto outcome = std::make_unique<SidePanelOutcome>();
    SidePanelOutcome *kept = outcome.get();
    QObject::connect(overlay.data(), &SidePanelOverlay::closed, kept, &SidePanelOutcome::settle);
    // A panel that goes with its window, never closed, still answers.
    QObject::connect(overlay.data(), &QObject::destroyed, kept, [kept] { kept->settle(QString()); });
    const QVariant value = co_await qCoro(kept, &SidePanelOutcome::settled);
    co_return value;
}

// An overlay reports both its closing and its destruction. The first call wins, so the empty
// answer of the second cannot replace the value.
void SidePanelOutcome::settle(const QVariant &value)
{
    if (m_settled)
        return;
    m_settled = true;
    Q_EMIT settled(value);
}

void openFullPage(std::function<QWidget *()> builder, QWidget *context)
{
    if (!builder)
        return;
    if (PageFrame *frame = PageFrame::of(context)) {
        QWidget *sheet = builder();
        if (sheet) {
            sheet->setObjectName(sheet->objectName().isEmpty() ? QStringLiteral("bottomSheet") : sheet->objectName());
            frame->showBottomSheet(sheet);
        }
        return;
    }
    // Outside any page: the view covers the window, closed the same way.
    QWidget *window = context ? context->window() : nullptr;
    QWidget *view = builder();
    if (!window || !view) {
        delete view;
        return;
    }
    // Owned by the window and not recorded in shownPanel(), so currentSidePanel() does not report
    // it.
    new SidePanelOverlay(view, window, true);
}

// The nearest holder above `from` is the one closed. A bottom sheet is closed without passing
// `value` on, and when no holder is found nothing happens.
void closePanel(QWidget *from, const QVariant &value)
{
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (auto *overlay = qobject_cast<SidePanelOverlay *>(w)) {
            overlay->close(value);
            return;
        }
        if (PageFrame *frame = PageFrame::of(w->parentWidget()); frame && frame->bottomSheet() == w) {
            frame->closeBottomSheet();
            return;
        }
    }
}

QWidget *currentSidePanel()
{
    return shownPanel();
}

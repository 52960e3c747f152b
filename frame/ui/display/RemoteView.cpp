/*
 * Stacks a waiting page, an error page and the content, or a blank page when there is none, and
 * keeps the one on show in step with a RemoteState. The show methods go through showPage(), which
 * switches the page and its size policies, then setState(), which adjusts visibility and emits
 * stateChanged() if the state differs. A retry is only relayed as retryRequested(): the view stays
 * on its page until its owner calls it again.
 */
#include "frame/ui/display/RemoteView.h"

#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/LoadErrorView.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

RemoteView::RemoteView(QWidget *content, RemoteViewTexts texts, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("remoteView"));
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_pending = new QWidget(this);
    m_pending->setObjectName(QStringLiteral("remotePending"));
    auto *column = new QVBoxLayout(m_pending);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(new BusyIndicator(36, theme::primary, m_pending), 0, Qt::AlignHCenter);
    m_pendingText = new QLabel(texts.loading.isEmpty() ? QStringLiteral("Chargement…") : texts.loading, m_pending);
    m_pendingText->setObjectName(QStringLiteral("remotePendingText"));
    m_pendingText->setTextFormat(Qt::PlainText);
    m_pendingText->setAlignment(Qt::AlignCenter);
    m_pendingText->setWordWrap(true);
    m_pendingText->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161;"));
    column->addWidget(m_pendingText);
    column->addStretch();
    m_pages->addWidget(m_pending);

    m_error = new LoadErrorView(texts.errorTitle, this);
    // A narrow card keeps its width: the title wraps rather than widen it.
    if (auto *title = m_error->findChild<QLabel *>(QStringLiteral("loadErrorTitle")))
        title->setWordWrap(true);
    connect(m_error, &LoadErrorView::retryRequested, this, &RemoteView::retryRequested);
    m_pages->addWidget(m_error);

    if (m_content) {
        m_pages->addWidget(m_content);
    } else {
        m_blank = new QWidget(this);
        m_pages->addWidget(m_blank);
    }
    // Gives the other pages their ignored size policy from the start; m_state already begins at
    // loading, so nothing is emitted.
    showPage(m_pending);
}

void RemoteView::setPendingView(QWidget *pending)
{
    if (!pending || pending == m_pending)
        return;
    // Noted before the swap, because removing the shown page makes the layout choose another.
    const bool current = m_pages->currentWidget() == m_pending;
    // Read while m_pendingText still points to the old label: afterwards loadingText() answers
    // from this accessible name.
    pending->setAccessibleName(loadingText());
    m_pages->insertWidget(0, pending);
    m_pages->removeWidget(m_pending);
    m_pending->hide();
    m_pending->deleteLater();
    m_pending = pending;
    m_pendingText = nullptr;
    if (current)
        showPage(m_pending);
    else
        showPage(m_pages->currentWidget());
}

QString RemoteView::loadingText() const
{
    return m_pendingText ? m_pendingText->text() : m_pending->accessibleName();
}

QWidget *RemoteView::shownPage() const
{
    return m_pages->currentWidget();
}

// A stacked layout asks for the largest hint among its pages and counts an Ignored policy as zero.
// A page not on show therefore parks its own policy in a dynamic property until it is shown again.
// With a 60 px content and a 200 px error page, showing the content asks for 60, not 200.
void RemoteView::showPage(QWidget *page)
{
    // As tall as the page on show alone: a card does not keep the height of
    // a failure or of rows it no longer shows.
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *each = m_pages->widget(i);
        const QVariant kept = each->property("remoteViewPolicy");
        if (each == page) {
            if (kept.isValid()) {
                each->setSizePolicy(kept.value<QSizePolicy>());
                each->setProperty("remoteViewPolicy", QVariant());
            }
        } else if (!kept.isValid()) {
            // Saved only when nothing is parked yet, or a second pass would store Ignored as the
            // page's own policy.
            each->setProperty("remoteViewPolicy", QVariant::fromValue(each->sizePolicy()));
            each->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        }
    }
    m_pages->setCurrentWidget(page);
    updateGeometry();
}

void RemoteView::showLoading()
{
    showPage(m_pending);
    setState(RemoteState::loading);
}

void RemoteView::showFailed(const QString &message)
{
    // Without a reason from the server the title says it alone.
    m_error->setMessage(message);
    m_error->messageLabel()->setVisible(!message.trimmed().isEmpty());
    showPage(m_error);
    setState(RemoteState::failed);
}

void RemoteView::showLoaded()
{
    showPage(m_content ? m_content : m_blank);
    setState(RemoteState::loaded);
}

void RemoteView::showState(RemoteState state, const QString &failure)
{
    switch (state) {
    case RemoteState::loading:
        showLoading();
        break;
    case RemoteState::failed:
        showFailed(failure);
        break;
    case RemoteState::loaded:
        showLoaded();
        break;
    }
}

void RemoteView::setHiddenWhenLoaded(bool hidden)
{
    m_hiddenWhenLoaded = hidden;
    if (hidden)
        setVisible(m_state != RemoteState::loaded);
}

// Visibility is applied before the early return, so repeating a state still restores it. Listeners
// run once the page and m_state have both changed.
void RemoteView::setState(RemoteState state)
{
    if (m_hiddenWhenLoaded)
        setVisible(state != RemoteState::loaded);
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

// findChildren() looks only below `root`, so `root` itself is tested apart and put first. A view
// under a hidden ancestor is not visible and is left out.
QList<RemoteView *> RemoteView::unsettledIn(const QWidget *root)
{
    QList<RemoteView *> found;
    if (!root)
        return found;
    const QList<RemoteView *> views = root->findChildren<RemoteView *>();
    for (RemoteView *view : views)
        if (!view->isLoaded() && view->isVisible())
            found.append(view);
    if (auto *self = qobject_cast<RemoteView *>(const_cast<QWidget *>(root)); self && !self->isLoaded() && self->isVisible())
        found.prepend(self);
    return found;
}

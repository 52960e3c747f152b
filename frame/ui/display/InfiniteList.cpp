/*
 * Shows pages of row widgets in a scroll area and asks m_fetch for the next one as the end comes
 * near. The first show starts fetchNext(); later calls come from scrolling, resizing, a retry or a
 * restart. A reply either adds rows through appendRows() or marks the list failed, then
 * showFooter() works out from m_fetching, m_failed, m_complete and m_rows what is visible.
 * m_generation ties a reply to the run that asked for it, so a late one is dropped after a
 * restart.
 */
#include "frame/ui/display/InfiniteList.h"

#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The green check mark above the end text.
class CheckMark : public QWidget
{
public:
    explicit CheckMark(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x43, 0xA0, 0x47), 3.5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // These points are laid out for the fixed 32 px square; another size needs other points.
        const QPointF points[] = {{7, 17}, {13, 23}, {25, 10}};
        p.drawPolyline(points, 3);
    }
};

} // namespace

InfiniteList::InfiniteList(int batchSize, Fetch fetch, InfiniteListTexts texts, QWidget *parent)
    : QWidget(parent)
    , m_batchSize(batchSize)
    , m_fetch(std::move(fetch))
    , m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("infiniteList"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("infiniteListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("infiniteListContent"));
    m_content->setStyleSheet(QStringLiteral("#infiniteListContent { background: white; }"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *rowsHolder = new QWidget(m_content);
    m_rowsLayout = new QVBoxLayout(rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    contentLayout->addWidget(rowsHolder);

    m_footer = new QWidget(m_content);
    auto *footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(16, 16, 16, 16);
    footerLayout->setSpacing(0);
    m_busy = new BusyIndicator(28, QColor(0x10, 0x7A, 0xCA), m_footer);
    m_busy->setObjectName(QStringLiteral("listBusy"));
    footerLayout->addWidget(m_busy, 0, Qt::AlignHCenter);

    m_end = new QWidget(m_footer);
    m_end->setObjectName(QStringLiteral("listEnd"));
    auto *endLayout = new QVBoxLayout(m_end);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->setSpacing(8);
    endLayout->addWidget(new CheckMark(m_end), 0, Qt::AlignHCenter);
    auto *endText = new QLabel(m_texts.endText, m_end);
    endText->setObjectName(QStringLiteral("listEndText"));
    endText->setAlignment(Qt::AlignCenter);
    endText->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    endLayout->addWidget(endText);
    footerLayout->addWidget(m_end);

    m_error = new LoadErrorView(m_texts.errorTitle, m_footer);
    connect(m_error, &LoadErrorView::retryRequested, this, [this] { fetchNext(); });
    footerLayout->addWidget(m_error);

    m_empty = new EmptyState(m_texts.emptyMessage, m_texts.emptyRoute, m_content);
    contentLayout->addWidget(m_empty, 1);
    contentLayout->addWidget(m_footer);
    contentLayout->addStretch();

    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &InfiniteList::fetchIfNearEnd);
    // The range changes when rows are added or the height does, which can bring the end near
    // without any scrolling.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &InfiniteList::fetchIfNearEnd);

    m_remote = new RemoteView(m_scroll, {m_texts.loading, m_texts.errorTitle}, this);
    connect(m_remote, &RemoteView::retryRequested, this, [this] { fetchNext(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_remote);
    showFooter();
}

// The choice depends on the rows present at the time of the call, so ask again after a page
// arrives rather than keep the pointer.
LoadErrorView *InfiniteList::errorView() const
{
    return m_rows.isEmpty() ? m_remote->errorView() : m_error;
}

void InfiniteList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows keep the loaded rows. Until this flag is set fetchIfNearEnd() does nothing, so a
    // resize before the first show asks for no page.
    if (!m_started) {
        m_started = true;
        fetchNext();
    }
}

void InfiniteList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fetchIfNearEnd();
}

bool InfiniteList::eventFilter(QObject *watched, QEvent *event)
{
    // A pull down at the top of the list restarts it, as a touch screen would.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_scroll->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) {
            m_pull += wheel->angleDelta().y();
            // A wheel notch is usually 120 units, so three in a row at the top restart the list; a
            // wheel event that is not an upward one at the top sets the sum back to 0.
            if (m_pull >= 360) {
                m_pull = 0;
                restart();
            }
        } else {
            m_pull = 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InfiniteList::restart()
{
    // A reply still on its way carries the former number and will be dropped. m_fetching must be
    // cleared below as well, or fetchNext() would return at once while that reply is pending.
    ++m_generation;
    for (QWidget *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    m_nextKey = 1;
    m_complete = false;
    m_fetching = false;
    m_failed = false;
    m_started = true;
    fetchNext();
}

void InfiniteList::fetchIfNearEnd()
{
    // A failure stops automatic fetching, or each scroll would repeat the failing request; a retry
    // or a restart resumes it.
    if (m_fetching || m_complete || !m_started || m_failed)
        return;
    // Within 3 rows of the end of what is loaded: ask for the next page.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const int viewportBottom = bar->value() + m_scroll->viewport()->height();
    const int watched = int(m_rows.size()) - 3;
    if (watched < 0) {
        fetchNext();
        return;
    }
    // Rows have one height: their place is known before the layout has
    // caught up with the rows just added.
    const int top = m_rowsLayout->parentWidget()->y() + watched * m_rows.at(watched)->sizeHint().height();
    // With 20 rows of 80 px and the holder at 0, row 17 starts at 1360; a viewport 600 px high
    // reaches it from a scroll value of 760.
    if (top <= viewportBottom)
        fetchNext();
}

QCoro::Task<> InfiniteList::fetchNext()
{
    if (m_fetching || m_complete || !m_fetch)
        co_return;
    m_fetching = true;
    m_failed = false;
    showFooter();
    const quint64 generation = m_generation;
    const int key = m_nextKey;
    QPointer<InfiniteList> self(this);
    InfiniteListPage page;
    try {
        page = co_await m_fetch(key);
    } catch (...) {
        // An exception becomes a failed page without a message, so the fallback text is shown for
        // it.
        page = InfiniteListPage{{}, 0, true, QString()};
    }
    // self is tested first because reading m_generation needs a living list. The rows of a dropped
    // page have entered no layout, so they are deleted here. m_fetching is left alone, as it may
    // now belong to a newer run.
    if (!self || generation != m_generation) {
        qDeleteAll(page.rows);
        co_return;
    }
    m_fetching = false;
    if (page.failed) {
        // A failed page is not the end of the list: say so and offer to retry it.
        qDeleteAll(page.rows);
        // Set before showFooter(), which reads the message back for a failed first page. m_nextKey
        // has not moved, so a retry asks for the same page.
        m_error->setMessage(page.error.isEmpty() ? m_texts.errorFallback : page.error);
        m_failed = true;
        showFooter();
        co_return;
    }
    appendRows(page.rows);
    // With a batch of 20, a page of 20 items moves on to the next key and one of 7 ends the list.
    // When the total is an exact multiple, one more, empty page ends it.
    if (page.itemCount < m_batchSize)
        m_complete = true;
    else
        m_nextKey = key + 1;
    showFooter();
    // A page may leave the viewport unfilled, with nothing to scroll, so the end is checked again
    // once control is back in the event loop.
    QTimer::singleShot(0, this, &InfiniteList::fetchIfNearEnd);
}

void InfiniteList::appendRows(const QList<QWidget *> &rows)
{
    for (QWidget *row : rows) {
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
        auto *effect = new QGraphicsOpacityEffect(row);
        effect->setOpacity(0);
        row->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", row);
        fade->setDuration(500);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        // The effect serves only the fade; removing it lets the row paint directly again. The row
        // is both parent and context here, so deleting it in mid-fade ends the animation too.
        connect(fade, &QPropertyAnimation::finished, row, [row] { row->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void InfiniteList::showFooter()
{
    // The first page is the whole list's: it is awaited or failed over all of it.
    const bool first = m_rows.isEmpty();
    // m_failed is tested before m_complete because a failed first page is not complete either and
    // would otherwise show as loading. A complete list without rows counts as loaded, which lets
    // the empty state below appear.
    if (first && m_failed)
        m_remote->showFailed(m_error->message());
    else if (first && !m_complete)
        m_remote->showLoading();
    else
        m_remote->showLoaded();
    m_busy->setVisible(m_fetching && !first);
    m_end->setVisible(m_complete && !first);
    m_empty->setVisible(m_complete && first);
    m_error->setVisible(m_failed && !first);
}

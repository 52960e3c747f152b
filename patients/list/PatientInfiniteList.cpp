#include "patients/list/PatientInfiniteList.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/EmptyState.h"
#include "patients/list/LoadErrorView.h"
#include "patients/list/PatientListTile.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The green check mark above "Tous les patients ont été chargés".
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
        const QPointF points[] = {{7, 17}, {13, 23}, {25, 10}};
        p.drawPolyline(points, 3);
    }
};

} // namespace

PatientInfiniteList::PatientInfiniteList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientInfiniteList"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("patientListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("patientListContent"));
    m_content->setStyleSheet(QStringLiteral("#patientListContent { background: white; }"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *tilesHolder = new QWidget(m_content);
    m_tilesLayout = new QVBoxLayout(tilesHolder);
    m_tilesLayout->setContentsMargins(0, 0, 0, 0);
    m_tilesLayout->setSpacing(0);
    contentLayout->addWidget(tilesHolder);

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
    auto *endText = new QLabel(QStringLiteral("Tous les patients ont été chargés"), m_end);
    endText->setObjectName(QStringLiteral("listEndText"));
    endText->setAlignment(Qt::AlignCenter);
    endText->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    endLayout->addWidget(endText);
    footerLayout->addWidget(m_end);

    m_error = new LoadErrorView(m_footer);
    connect(m_error, &LoadErrorView::retryRequested, this, [this] { fetchNext(); });
    footerLayout->addWidget(m_error);

    m_empty = new EmptyState(MessageCatalogue::noPatientYet(), QStringLiteral("/patients/creer"), m_content);
    contentLayout->addWidget(m_empty, 1);
    contentLayout->addWidget(m_footer);
    contentLayout->addStretch();

    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PatientInfiniteList::fetchIfNearEnd);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PatientInfiniteList::fetchIfNearEnd);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    showFooter();
}

QWidget *PatientInfiniteList::endMessage() const
{
    return m_end;
}

void PatientInfiniteList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        fetchNext();
    }
}

void PatientInfiniteList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fetchIfNearEnd();
}

bool PatientInfiniteList::eventFilter(QObject *watched, QEvent *event)
{
    // A pull down at the top of the list restarts it, as a touch screen would.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_scroll->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) {
            m_pull += wheel->angleDelta().y();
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

void PatientInfiniteList::restart()
{
    ++m_generation;
    for (PatientListTile *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    m_nextKey = 1;
    m_complete = false;
    m_fetching = false;
    m_failed = false;
    m_started = true;
    fetchNext();
}

void PatientInfiniteList::fetchIfNearEnd()
{
    if (m_fetching || m_complete || !m_started || m_failed)
        return;
    // Within 3 tiles of the end of what is loaded: ask for the next page.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const int viewportBottom = bar->value() + m_scroll->viewport()->height();
    const int watched = int(m_tiles.size()) - 3;
    if (watched < 0) {
        fetchNext();
        return;
    }
    // Tiles have one fixed height: their place is known before the layout
    // has caught up with the tiles just added.
    const int top = m_tilesLayout->parentWidget()->y() + watched * m_tiles.at(watched)->height();
    if (top <= viewportBottom)
        fetchNext();
}

QCoro::Task<> PatientInfiniteList::fetchNext()
{
    if (m_fetching || m_complete)
        co_return;
    m_fetching = true;
    m_failed = false;
    showFooter();
    const quint64 generation = m_generation;
    const int key = m_nextKey;
    QPointer<PatientInfiniteList> self(this);
    PagedApiResult<PatientListItem> page;
    bool raised = false;
    try {
        page = co_await m_state.fetchPage(key, batchSize);
    } catch (...) {
        raised = true;
        page = PagedApiResult<PatientListItem>::fromError(QStringLiteral("Erreur inconnue"));
    }
    if (!self || generation != m_generation)
        co_return;
    m_fetching = false;
    if (raised || !page.succeeded) {
        // A failed page is not the end of the list: say so and offer to retry it.
        const QString message = page.messages.value(0);
        m_error->setMessage(message.isEmpty() ? QStringLiteral("Le serveur n'a pas pu donner la liste des patients.")
                                              : message);
        m_failed = true;
        showFooter();
        co_return;
    }
    appendTiles(page.data);
    if (page.data.size() < batchSize)
        m_complete = true;
    else
        m_nextKey = key + 1;
    showFooter();
    QTimer::singleShot(0, this, &PatientInfiniteList::fetchIfNearEnd);
}

void PatientInfiniteList::appendTiles(const QList<PatientListItem> &items)
{
    for (const PatientListItem &item : items) {
        auto *tile = new PatientListTile(PatientRow::fromItem(item));
        m_tilesLayout->addWidget(tile);
        m_tiles.append(tile);
        auto *effect = new QGraphicsOpacityEffect(tile);
        effect->setOpacity(0);
        tile->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", tile);
        fade->setDuration(500);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade, &QPropertyAnimation::finished, tile, [tile] { tile->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void PatientInfiniteList::showFooter()
{
    m_busy->setVisible(m_fetching);
    m_end->setVisible(m_complete && !m_tiles.isEmpty());
    m_empty->setVisible(m_complete && m_tiles.isEmpty());
    m_error->setVisible(m_failed);
}

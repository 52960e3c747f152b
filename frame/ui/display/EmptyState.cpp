/*
 * Centres an animation and a message between two stretches, and sizes the animation's area from
 * both the window and the block itself. The sizes are worked out again at each resize and show,
 * because a layout alone does not know the window's share. Clicks on the area arrive through an
 * event filter, which navigates when there is a route.
 */
#include "frame/ui/display/EmptyState.h"

#include "frame/routing/Router.h"
#include "frame/ui/display/LottieView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

EmptyState::EmptyState(const QString &message, const QString &route, QWidget *parent)
    : QWidget(parent)
    , m_route(route)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("emptyStateArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    // Makes the area repaint when the pointer enters or leaves, which the :hover rule needs.
    m_area->setAttribute(Qt::WA_Hover);
    m_area->setStyleSheet(QStringLiteral("#emptyStateArea { border-radius: 16px; background: transparent; }"
                                         "#emptyStateArea:hover { background: #FAFAFA; }"));
    if (!route.isEmpty())
        m_area->setCursor(Qt::PointingHandCursor);
    auto *areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_animation = new LottieView(route.isEmpty() ? QStringLiteral(":/assets/lotties/not_found.json")
                                                 : QStringLiteral(":/assets/lotties/add_new_form.json"),
                                 m_area);
    areaLayout->addWidget(m_animation, 0, Qt::AlignCenter);
    m_area->installEventFilter(this);
    layout->addWidget(m_area, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("emptyStateMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0,0,0,222);"));
    layout->addWidget(m_message);
    layout->addStretch();
}

void EmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateSizes();
}

// The block may have been moved into another window since its last resize, so the window's size is
// read again.
void EmptyState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateSizes();
}

void EmptyState::updateSizes()
{
    // The area is 70 % of the window's height; the animation 70 % of its
    // width by 70 % of its height, kept inside the space this block has.
    const QSize windowSize = window()->size();
    // In a window 1000 high, a block of 600 gets min(700, 540) = 540. A block of 100 gets 120, the
    // least unless the window's share is smaller.
    const int areaHeight = qMin(int(windowSize.height() * 0.7), qMax(120, height() - 60));
    // In a window 1000 wide, a block of 500 gets min(700, 500) = 500.
    const int animationWidth = qMin(int(windowSize.width() * 0.7), width());
    // At least one pixel each way, even while the block has no size yet.
    m_area->setFixedSize(qMax(animationWidth, 1), qMax(areaHeight, 1));
    m_animation->setFixedSize(qMax(animationWidth, 1), qMax(qMin(int(windowSize.height() * 0.7), areaHeight), 1));
}

bool EmptyState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::MouseButtonRelease && !m_route.isEmpty()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release goes to the widget that was pressed, wherever the pointer is by then, so
        // dragging off the area before letting go cancels the click.
        if (mouse->button() == Qt::LeftButton && m_area->rect().contains(mouse->position().toPoint())) {
            goToPath(this, m_route);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Shows a turning arc for as long as the widget is visible. Showing it starts an endless
 * animation, each new value asks for a repaint, and the paint reads the angle back from the
 * animation, so no angle is stored here. Hiding it stops the animation.
 */
#include "frame/ui/controls/BusyIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

BusyIndicator::BusyIndicator(int diameter, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(std::move(color))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("busyIndicator"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(900);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(sizeHint());
}

QSize BusyIndicator::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void BusyIndicator::paintArc(QPainter &painter, const QRectF &rect, const QColor &color, qreal angle)
{
    // The stroke is a ninth of the width but at least 2: a 32 px arc gets about 3.6 px, one of 18
    // px or less gets 2.
    const qreal width = qMax<qreal>(2.0, rect.width() / 9.0);
    const QRectF ring = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = color;
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, width));
    painter.drawEllipse(ring);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes the
    // arc turn clockwise.
    painter.drawArc(ring, int(-angle * 16), 100 * 16);
    painter.restore();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArc(painter, QRectF(rect()), m_color, m_animation->currentValue().toReal());
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

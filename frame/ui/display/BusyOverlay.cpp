/*
 * Covers a widget with a dark layer and a busy indicator that keep the user's input from it. The
 * overlay is a child of the covered widget, which must not be null, and starts hidden; setBusy
 * fits it, raises it and takes the focus. An event filter on the parent keeps the sizes equal.
 */
#include "frame/ui/display/BusyOverlay.h"

#include "frame/ui/controls/BusyIndicator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

BusyOverlay::BusyOverlay(QWidget *covered)
    : QWidget(covered)
{
    setObjectName(QStringLiteral("busyOverlay"));
    auto *layout = new QVBoxLayout(this);
    m_indicator = new BusyIndicator(48, Qt::white, this);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    covered->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void BusyOverlay::setBusy(bool busy)
{
    if (busy) {
        setGeometry(parentWidget()->rect());
        show();
        // Puts it above siblings created after the overlay.
        raise();
        setFocus(); // keys go nowhere while busy
    } else {
        hide();
    }
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 204 out of 255 is 80 % black.
    painter.fillRect(rect(), QColor(0, 0, 0, 204));
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::mousePressEvent(QMouseEvent *event)
{
    // An ignored mouse event would travel on to the covered parent; accepting it stops it here.
    // The release and key handlers do the same.
    event->accept();
}

void BusyOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

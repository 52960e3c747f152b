/*
 * Turns a payment status into a text and two colours, and paints them as a rounded pill behind the
 * label's text. The look is taken once, in the constructor, and paintEvent() draws from that copy.
 */
#include "invoicing/lists/PaymentStatusChip.h"

#include "frame/text/MessageCatalogue.h"

#include <QPainter>

// The switch has no default, so a compiler can warn when a new status is left out. A value that
// matches no case gets an empty text and invalid colours.
PaymentStatusChip::Look PaymentStatusChip::lookOf(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::Pending:
        return {QStringLiteral("En attente"), QColor(0xFF, 0xCC, 0x80), QColor(0xFF, 0xE0, 0xB2)};
    case PaymentStatus::Paid:
        return {MessageCatalogue::paid(), QColor(0xA5, 0xD6, 0xA7), QColor(0xC8, 0xE6, 0xC9)};
    case PaymentStatus::PartiallyPaid:
        return {MessageCatalogue::partiallyPaid(), QColor(0xFF, 0xCC, 0x80), QColor(0xFF, 0xE0, 0xB2)};
    case PaymentStatus::Refunded:
        return {QStringLiteral("Remboursée"), QColor(0x90, 0xD7, 0xF7), QColor(0xC0, 0xE8, 0xF9)};
    case PaymentStatus::Cancelled:
        return {QStringLiteral("Annulée"), QColor(0xFF, 0x8A, 0x80), QColor(0xFF, 0xCD, 0xD2)};
    case PaymentStatus::Overpaid:
        return {QStringLiteral("En attente"), QColor(0xB0, 0xBE, 0xC5), QColor(0xCF, 0xD8, 0xDC)};
    case PaymentStatus::NotPaid:
        return {MessageCatalogue::unpaid(), QColor(0xFF, 0x8A, 0x80), QColor(0xFF, 0xCD, 0xD2)};
    }
    return {};
}

PaymentStatusChip::PaymentStatusChip(PaymentStatus status, QWidget *parent)
    : QLabel(parent)
    , m_status(status)
    , m_look(lookOf(status))
{
    setObjectName(QStringLiteral("paymentStatusChip"));
    setTextFormat(Qt::PlainText);
    setText(m_look.text);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(12, 3, 12, 3);
    setStyleSheet(QStringLiteral("color: rgba(0,0,0,200); font-size: 12px; font-weight: 500;"));
    // The chip is never stretched beyond its text and margins, even in a wide cell.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void PaymentStatusChip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_look.border, 1));
    painter.setBrush(m_look.background);
    // A 1 px line is centred on its path, so half a pixel is taken off each side to keep the
    // border whole and inside. A chip of 80 x 24 gives a shape of 79 x 23 and a radius of 11.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of 80 is a full pill at any height.
    const qreal radius = std::min<qreal>(80, r.height() / 2);
    painter.drawRoundedRect(r, radius, radius);
    // Ended first because QLabel opens its own painter on the same widget, and only one may be
    // active. The text then lands on top of the pill.
    painter.end();
    QLabel::paintEvent(event);
}

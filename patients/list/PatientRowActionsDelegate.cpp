/*
 * Paints the action cell of each table row and turns a left click on it into menuRequested,
 * without any widget per row. Painting, sizing and the menu's position all start from the same
 * spot geometry, so the menu opens right under the drawn circle. The enabled flag is read at paint
 * and at click time; whoever changes it has to repaint the view.
 */
#include "patients/list/PatientRowActionsDelegate.h"

#include "patients/list/PatientCellDelegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int spotSize = 32;
constexpr int spotLeft = 12;

} // namespace

PatientRowActionsDelegate::PatientRowActionsDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Centres the spot vertically: in a cell 52 pixels high starting at 0, center().y() is 25, so the
// spot covers 10 to 41 with 10 pixels free on both sides.
QRect PatientRowActionsDelegate::spotRect(const QRect &cell)
{
    return {cell.left() + spotLeft, cell.center().y() - spotSize / 2 + 1, spotSize, spotSize};
}

void PatientRowActionsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // The cell's own background and bottom line, as the other columns have them.
    PatientCellDelegate::paintGround(painter, option);
    const QWidget *widget = option.widget;

    const QRect spot = spotRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = m_enabled && (option.state & QStyle::State_MouseOver);
    // The keyboard's row: the one whose menu Space or the menu key opens.
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    const bool focused = m_enabled && view && view->hasFocus() && view->currentIndex().row() == index.row();
    if (hovered || focused) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xEE, 0xEE, 0xEE));
        painter->drawEllipse(spot);
    }
    if (focused) {
        painter->setPen(QPen(QColor(0x10, 0x7A, 0xCA), 1.5));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pixel pen, so the ring stays inside the spot.
        painter->drawEllipse(QRectF(spot).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    // Three dots rather than a font glyph: the same on every machine.
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_enabled ? QColor(0x61, 0x61, 0x61) : QColor(0xBD, 0xBD, 0xBD));
    const QPointF centre = QRectF(spot).center();
    for (int i = -1; i <= 1; ++i)
        painter->drawEllipse(centre + QPointF(0, i * 6.0), 2.2, 2.2);
    painter->restore();
}

QSize PatientRowActionsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // At least 56 by 40 pixels: the spot with 12 pixels on both sides, and 8 pixels of spare
    // height.
    return {qMax(base.width(), spotLeft * 2 + spotSize), qMax(base.height(), spotSize + 8)};
}

bool PatientRowActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    // Reported as handled, though no menu is requested.
    if (!m_enabled)
        return true;
    // The mouse position serves only when the cell is not painted by an item view; otherwise the
    // spot's bottom left corner, in viewport coordinates, is mapped to the screen.
    QPoint at = mouse->globalPosition().toPoint();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        at = view->viewport()->mapToGlobal(spotRect(option.rect).bottomLeft());
    Q_EMIT menuRequested(index, at);
    return true;
}

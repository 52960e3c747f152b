/*
 * Paints a cell in two layers, the ground with its bottom line first and then the text, so an
 * empty cell still gets its ground.
 */
#include "patients/list/PatientCellDelegate.h"

#include "frame/theme/Theme.h"

#include <QPainter>

namespace {

constexpr int textInset = 12;

} // namespace

void PatientCellDelegate::paintGround(QPainter *painter, const QStyleOptionViewItem &option)
{
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->fillRect(option.rect, hovered ? QColor(0xF5, 0xF9, 0xFD) : QColor(Qt::white));
    // `bottom()` is the last pixel row inside the rectangle: a cell from 0 with height 40 gets its
    // line at 39.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), theme::divider);
}

void PatientCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    paintGround(painter, cell);
    if (cell.text.isEmpty())
        return;
    // The last -1 keeps the text off the bottom line; a cell 100 wide leaves 84 pixels for text.
    const QRect area = cell.rect.adjusted(textInset, 0, -4, -1);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(QColor(0, 0, 0, 222));
    const QString text = cell.fontMetrics.elidedText(cell.text, Qt::ElideRight, area.width());
    painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    painter->restore();
}

QSize PatientCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Makes room for the left inset and the line.
    return {base.width() + textInset, base.height() + 1};
}

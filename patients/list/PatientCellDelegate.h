#pragma once

#include <QStyledItemDelegate>

// The text cells of the patients table, painted: a white ground that lightens
// under the pointer, a line under each row, the text inset by 12 pixels.
// Painted rather than styled by a sheet: a sheet on the table is parsed and
// polished again for every table built, a page of ten rows pays for it twice.
class PatientCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The ground and the bottom line every cell of the table has.
    static void paintGround(QPainter *painter, const QStyleOptionViewItem &option);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

#pragma once

#include <QStyledItemDelegate>

// The action column of the patients table, painted: a "⋮" in a round hover
// spot on every row. A page of thousands of rows costs no widget, menu or
// style sheet per row; a click only says which row asked for its menu.
class PatientRowActionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PatientRowActionsDelegate(QObject *parent = nullptr);

    // Greyed and deaf to clicks while an action of a row is under way.
    void setActionsEnabled(bool enabled) { m_enabled = enabled; }
    bool actionsEnabled() const { return m_enabled; }

    // The round spot the glyph sits in, inside the cell's rectangle.
    static QRect spotRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    // `at` is where the menu opens, in global coordinates.
    void menuRequested(const QModelIndex &index, const QPoint &at);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool m_enabled = true;
};

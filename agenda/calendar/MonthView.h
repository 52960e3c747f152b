#pragma once

#include "agenda/calendar/CalendarLayout.h"
#include "agenda/calendar/CalendarTiles.h"
#include "frame/ui/Accessibility.h"

#include <QWidget>

class CalendarDataSource;

// The month view: six weeks from Monday, the items in their day cells, "+N"
// when a cell is full. Items can be dragged to another day; they keep their
// time of day.
class MonthView : public QWidget, public accessibility::PaintedItems
{
    Q_OBJECT

public:
    MonthView(CalendarDataSource *source, QWidget *parent = nullptr);

    void setDates(const QList<QDate> &dates, int month);
    const QList<QDate> &dates() const { return m_dates; }
    void setTilePainter(TilePainter painter);
    void relayout();

    const QList<calendarlayout::MonthCell> &cells() const { return m_cells; }
    QRectF cellRect(int cellIndex) const;

    // Each day is an item a screen reader reads with its appointments; Tab
    // reaches the month, the arrows go from day to day (a week up or down)
    // and Enter opens the day marked, as its "+N" does.
    int paintedItemCount() const override { return int(m_cells.size()); }
    accessibility::PaintedItem paintedItem(int index) const override;
    void doPaintedItemAction(int index, const QString &action) override;
    QAccessible::Role paintedViewRole() const override { return QAccessible::Table; }
    int markedDay() const { return m_marked; }
    QRectF chipRect(int cellIndex, int row) const;
    int capacity() const;
    bool isDragging() const { return m_drag.active; }

Q_SIGNALS:
    void emptyClicked(QDateTime at);
    void itemClicked(int index);
    void itemDoubleClicked(int index);
    void moreClicked(QDate date);
    void dragEnded(int index, QDateTime dropStart);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int cellAt(const QPointF &pos) const;
    // The item under a point, -1 for none.
    int itemAt(const QPointF &pos, int *cellOut = nullptr) const;
    bool onMore(const QPointF &pos, int *cellOut) const;

    int m_marked = -1;
    CalendarDataSource *m_source;
    QList<QDate> m_dates;
    int m_month = 0;
    TilePainter m_painter;
    QList<calendarlayout::MonthCell> m_cells;
    int m_laidOutCapacity = -1;
    bool m_afterDoubleClick = false;
    struct Drag
    {
        bool pressed = false;
        bool active = false;
        qint64 id = 0;
        int index = -1;
        QPointF pressPos;
        int targetCell = -1;
    } m_drag;
};

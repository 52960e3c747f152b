#pragma once

#include "agenda/calendar/CalendarLayout.h"
#include "agenda/calendar/CalendarTiles.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CalendarDataSource;
class QScrollArea;
class TimeGridCanvas;
class TimeGridHead;

// The day, week and work-week views: the day names, the strip of all-day
// items, and the 24-hour grid of quarter-hour slots with its ruler, in a
// scroll area opened at 07:00. Items are laid out side by side where they
// overlap; they can be moved (across days too) and resized by their edges.
class TimeGridView : public QWidget
{
    Q_OBJECT

public:
    TimeGridView(CalendarDataSource *source, QWidget *parent = nullptr);

    void setDates(const QList<QDate> &dates);
    const QList<QDate> &dates() const { return m_dates; }
    void setTimeRegions(QList<calendarlayout::TimeRegion> regions);
    void setTilePainter(TilePainter painter);
    // Lays the items out again from the data source.
    void relayout();
    void scrollToHour(int hour);

    // Geometry, in the coordinates of canvas(): tests and the benchmark use it.
    QWidget *canvas() const;
    QWidget *head() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    QRectF tileRect(int index) const;
    QPointF pointAt(const QDateTime &at) const;
    bool isDragging() const;
    // The times written over the item being dragged ("09:15 – 09:45"); empty
    // while nothing is dragged.
    QString dragLabel() const;

Q_SIGNALS:
    void emptyClicked(QDateTime at);
    void itemClicked(int index);
    void itemDoubleClicked(int index);
    void dragEnded(int index, QDateTime dropStart);
    void resizeEnded(int index, QDateTime newStart, QDateTime newEnd);

private:
    friend class TimeGridCanvas;
    friend class TimeGridHead;

    double columnWidth() const;
    double columnX(int dayIndex) const;
    int dayIndexAt(double x) const;

    CalendarDataSource *m_source;
    QList<QDate> m_dates;
    QList<calendarlayout::TimeRegion> m_regions;
    TilePainter m_painter;
    QList<QList<calendarlayout::PlacedItem>> m_placed; // per visible day
    struct AllDayPlaced
    {
        int index;
        int firstDay;
        int lastDay;
        int row;
    };
    QList<AllDayPlaced> m_allDay;
    int m_allDayRows = 0;
    TimeGridHead *m_head;
    QScrollArea *m_scroll;
    TimeGridCanvas *m_canvas;
};

#pragma once

#include "agenda/calendar/CalendarController.h"
#include "agenda/calendar/CalendarLayout.h"
#include "agenda/calendar/CalendarTiles.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class MonthView;
class ElidedLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ScheduleView;
class TimeGridView;

// The calendar: a header (previous, "Aujourd'hui", next, the period, the
// views) over the time grid, the month or the schedule. It reports the dates
// it shows whenever they change (and when it is first shown), the taps on
// empty places and on items, and the raw times of drags and resizes; what
// those become is its owner's business.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    CalendarView(CalendarController *controller, CalendarDataSource *source, QWidget *parent = nullptr);

    void setAllowedViews(const QList<CalendarViewKind> &views);
    void setTimeRegions(QList<calendarlayout::TimeRegion> regions);
    void setTilePainter(TilePainter painter);
    // How the schedule lists an item: a title and a second line.
    void setScheduleText(std::function<std::pair<QString, QString>(int index)> text);

    QList<QDate> visibleDates() const { return m_visible; }
    CalendarController *controller() const { return m_controller; }

    TimeGridView *timeGrid() const { return m_timeGrid; }
    MonthView *monthView() const { return m_month; }
    ScheduleView *scheduleView() const { return m_schedule; }
    QPushButton *viewButton(CalendarViewKind view) const { return m_viewButtons.value(int(view)); }
    ElidedLabel *periodLabel() const { return m_period; }
    QWidget *shownView() const;
    // Lays `cover` over the views, hiding them, or takes the one there away
    // (nullptr); a cover laid there becomes the view area's child, and one
    // taken away is hidden.
    void setCover(QWidget *cover);
    QWidget *cover() const { return m_cover; }
    // A click on an item that waits out the double-click interval.
    bool hasPendingTap() const { return m_tapTimer.isActive(); }

Q_SIGNALS:
    void viewChanged(QList<QDate> visibleDates);
    void tapped(QDateTime at);
    void itemTapped(int index);
    void itemDoubleTapped(int index);
    void dragEnded(int index, QDateTime dropStart);
    void resizeEnded(int index, QDateTime newStart, QDateTime newEnd);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();
    void refreshItems();
    void clicked(int index);
    void doubleClicked(int index);

    CalendarController *m_controller;
    CalendarDataSource *m_source;
    QList<QDate> m_visible;
    CalendarViewKind m_shownKind = CalendarViewKind::week;
    bool m_reportedOnce = false;
    QWidget *m_viewArea = nullptr;
    QPointer<QWidget> m_cover;
    QStackedWidget *m_stack;
    TimeGridView *m_timeGrid;
    MonthView *m_month;
    ScheduleView *m_schedule;
    ElidedLabel *m_period;
    QHash<int, QPushButton *> m_viewButtons;
    std::function<std::pair<QString, QString>(int)> m_scheduleText;
    // A click on an item waits out the double-click interval: a double click
    // opens the patient and nothing else.
    QTimer m_tapTimer;
    std::optional<qint64> m_pendingTap; // the item's identifier
    bool m_openedAtMorning = false;
};

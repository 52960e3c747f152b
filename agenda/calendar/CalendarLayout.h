#pragma once

#include "agenda/calendar/CalendarController.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The geometry of the calendar's views, without widgets: which dates a view
// shows, where an item goes in the time grid or a month cell, and the shaded
// regions of a day. The views paint what these functions compute.
namespace calendarlayout {

inline constexpr int slotMinutes = 15;
inline constexpr int slotHeight = 30;                           // px per slot
inline constexpr int hourHeight = slotHeight * 60 / slotMinutes; // 120 px
inline constexpr int dayHeight = hourHeight * 24;
inline constexpr int openingHour = 7;

// The dates a view shows around a display date: day one, week Monday to
// Sunday, work week Monday to Saturday, month the six weeks of its grid,
// schedule the days of the display date's month.
QList<QDate> visibleDates(CalendarViewKind view, QDate displayDate);
// The display date one step before or after (a day, a week, a month).
QDate step(CalendarViewKind view, QDate displayDate, int direction);
// "lun. 8", "mars 2026", "9 – 15 mars 2026".
QString dayHeader(QDate date);
QString periodText(CalendarViewKind view, QDate displayDate);

// Time of day ↔ y in the time grid (0 at midnight).
double yOf(const QTime &time);
double yOf(const QDateTime &at, QDate day);
QTime timeAtY(double y);
// The times the grid hands on are whole slots, so that what a drag shows is
// what the scheduling rules keep: the start of the slot under y (a click
// opens the quarter clicked), and the first slot boundary at or after y on
// `day`, to the whole second (midnight of the next day at the bottom).
QDateTime slotStartAtY(QDate day, double y);
QDateTime slotBoundaryFromY(QDate day, double y);

// An item laid out in one day column of the time grid.
struct PlacedItem
{
    int index = 0;   // in the data source
    QDate day;
    double top = 0;  // px from midnight
    double bottom = 0;
    int column = 0;  // side by side with the items it overlaps
    int columns = 1;
};

struct TimedEntry
{
    int index = 0;
    QDateTime start;
    QDateTime end;
};

// The timed items of one day, overlapping ones side by side. An item that
// runs past midnight is cut at the day's edges; one shorter than a slot's
// third still gets a readable height.
QList<PlacedItem> layoutDay(QDate day, QList<TimedEntry> entries);

// A day of the month grid: the items that fit and how many did not.
struct MonthCell
{
    QDate date;
    QList<int> shown; // data source indexes, in start order
    int hidden = 0;   // drawn as "+N"
};
// `capacity` items fit in each cell (the last line gives way to "+N" when more).
QList<MonthCell> layoutMonth(const QList<QDate> &dates, const QList<TimedEntry> &entries, int capacity);

// A shaded region of the time grid, repeated by a rule of the form
// "FREQ=DAILY;INTERVAL=1" or "FREQ=WEEKLY;BYDAY=SU;INTERVAL=1".
struct TimeRegion
{
    QDateTime start;
    QDateTime end;
    QString recurrenceRule;
    QString text;
    QColor color;
    bool enablePointerInteraction = true; // never blocks taps or drops
};

// Whether the region's rule repeats it on a date. Days are counted as
// calendar days from the region's first date.
bool occursOn(const TimeRegion &region, QDate date);

} // namespace calendarlayout

/*
 * Turns dates, times and entries into the days, pixels and texts the views paint, as functions
 * that keep nothing between calls but constants built once. visibleDates picks the days of a view,
 * and periodText builds its title from the same list. yOf converts a time to pixels at 120 px an
 * hour, and the functions taking a y go the other way. layoutDay and layoutMonth place entries on
 * given days and answer with the index each entry carried in, so the caller can find its item
 * again.
 */
#include "agenda/calendar/CalendarLayout.h"

#include <cmath>

#include <QLocale>

#include <algorithm>

namespace calendarlayout {

namespace {

// Fixed to French, so day and month names do not follow the system's locale.
const QLocale &french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday: a Monday moves by 0 days, a Sunday goes back
// 6.
QDate mondayOf(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

// Folds each timeline kind onto the plain kind that shows the same dates, so the switches below
// need no case for it. Schedule passes through unchanged.
CalendarViewKind drawnKind(CalendarViewKind view)
{
    switch (view) {
    case CalendarViewKind::timelineDay: return CalendarViewKind::day;
    case CalendarViewKind::timelineWeek: return CalendarViewKind::week;
    case CalendarViewKind::timelineWorkWeek: return CalendarViewKind::workWeek;
    case CalendarViewKind::timelineMonth: return CalendarViewKind::month;
    default: return view;
    }
}

QString capitalized(QString text)
{
    // An empty text has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QList<QDate> visibleDates(CalendarViewKind view, QDate displayDate)
{
    QList<QDate> dates;
    // periodText relies on this empty list to return an empty title for an invalid date.
    if (!displayDate.isValid())
        return dates;
    auto run = [&dates](QDate from, int days) {
        for (int i = 0; i < days; ++i)
            dates.append(from.addDays(i));
    };
    switch (drawnKind(view)) {
    case CalendarViewKind::day: run(displayDate, 1); break;
    case CalendarViewKind::week: run(mondayOf(displayDate), 7); break;
    case CalendarViewKind::workWeek: run(mondayOf(displayDate), 6); break;
    // Starts on the Monday on or before the 1st. March 2026 begins on a Sunday, so its grid runs
    // from 23 February to 5 April; five weeks would stop at 29 March and lose the month's last two
    // days.
    case CalendarViewKind::month: run(mondayOf(QDate(displayDate.year(), displayDate.month(), 1)), 42); break;
    case CalendarViewKind::schedule: {
        const QDate first(displayDate.year(), displayDate.month(), 1);
        run(first, first.daysInMonth());
        break;
    }
    default: break;
    }
    return dates;
}

QDate step(CalendarViewKind view, QDate displayDate, int direction)
{
    switch (drawnKind(view)) {
    case CalendarViewKind::day: return displayDate.addDays(direction);
    case CalendarViewKind::week:
    case CalendarViewKind::workWeek: return displayDate.addDays(7 * direction);
    // Month and schedule. addMonths falls back to the last day of a shorter month, so 31 January
    // 2026 steps to 28 February.
    default: return displayDate.addMonths(direction);
    }
}

QString dayHeader(QDate date)
{
    return french().dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(date.day());
}

QString periodText(CalendarViewKind view, QDate displayDate)
{
    const QLocale &fr = french();
    const QList<QDate> dates = visibleDates(view, displayDate);
    if (dates.isEmpty())
        return {};
    switch (drawnKind(view)) {
    case CalendarViewKind::day: return capitalized(fr.toString(displayDate, QStringLiteral("dddd d MMMM yyyy")));
    case CalendarViewKind::week:
    case CalendarViewKind::workWeek: {
        const QDate first = dates.first(), last = dates.last();
        // The year is repeated only when the week crosses it, as from 29 December 2025 to 4
        // January 2026; otherwise the last date alone carries it.
        if (first.year() != last.year())
            return fr.toString(first, QStringLiteral("d MMM yyyy")) + QStringLiteral(" – ")
                + fr.toString(last, QStringLiteral("d MMM yyyy"));
        if (first.month() != last.month())
            return fr.toString(first, QStringLiteral("d MMM")) + QStringLiteral(" – ")
                + fr.toString(last, QStringLiteral("d MMM yyyy"));
        return QString::number(first.day()) + QStringLiteral(" – ") + fr.toString(last, QStringLiteral("d MMMM yyyy"));
    }
    // Uses the display date, not dates.first(), because a month grid often begins in the previous
    // month.
    default: return capitalized(fr.toString(displayDate, QStringLiteral("MMMM yyyy")));
    }
}

double yOf(const QTime &time)
{
    // Dividing by 60000.0 keeps fractions of a minute. 09:30 is 570 minutes, which gives 1140 px.
    return (time.msecsSinceStartOfDay() / 60000.0) * hourHeight / 60.0;
}

// Clips to the day's column: a moment on an earlier date sits at the top edge, one on a later date
// at the bottom, so an item across midnight fills its part of each day.
double yOf(const QDateTime &at, QDate day)
{
    if (at.date() < day)
        return 0;
    if (at.date() > day)
        return dayHeight;
    return yOf(at.time());
}

QTime timeAtY(double y)
{
    const double clamped = std::clamp(y, 0.0, double(dayHeight) - 0.001);
    // Whole seconds: a pixel is half a minute, and no float noise may push a time past a quarter.
    const int seconds = qRound(clamped / hourHeight * 3600.0);
    // The cap keeps the result within the day: the largest clamped y, 2879.999, rounds to 86400
    // seconds, which is no valid QTime, and so becomes 23:59:59.
    return QTime::fromMSecsSinceStartOfDay(std::min(seconds, 24 * 3600 - 1) * 1000);
}

namespace {

QDateTime atSlot(QDate day, int slot)
{
    const int minutes = slot * slotMinutes;
    // QTime cannot hold 24:00, so slot 96 becomes midnight of the next day.
    if (minutes >= 24 * 60)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(minutes * 60000));
}

} // namespace

QDateTime slotStartAtY(QDate day, double y)
{
    // Staying just under the bottom edge makes the last slot 95, so a click there opens 23:45 and
    // not the next day. Here y is floored: 45 px lies in slot 1, 00:15.
    const double clamped = std::clamp(y, 0.0, double(dayHeight) - 0.001);
    return atSlot(day, int(std::floor(clamped / slotHeight)));
}

QDateTime slotBoundaryFromY(QDate day, double y)
{
    // Through whole seconds as timeAtY: no float noise may push a time on a
    // boundary to the next one.
    const double clamped = std::clamp(y, 0.0, double(dayHeight));
    const int seconds = qRound(clamped / hourHeight * 3600.0);
    const int slotSeconds = slotMinutes * 60;
    // Integer division rounded up. At 30 px, 900 seconds give 1799 / 900 = 1, exactly 00:15; at 31
    // px, 930 seconds give 1829 / 900 = 2, so 00:30.
    return atSlot(day, (seconds + slotSeconds - 1) / slotSeconds);
}

// One pass over the sorted entries. Each takes the first column free at its top, and entries
// linked by overlaps form a cluster that shares one column count, known only once the cluster
// ends. For 9:00–10:00, 9:30–10:30 and 10:00–11:00, the third reuses column 0 and all three get
// columns = 2.
QList<PlacedItem> layoutDay(QDate day, QList<TimedEntry> entries)
{
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime dayEnd(day.addDays(1), QTime(0, 0));
    // Touching an edge is no overlap, so an item ending at this day's midnight is dropped. An item
    // of zero length would fail that test at midnight, hence the second condition that keeps it on
    // its own date.
    entries.removeIf([&](const TimedEntry &e) { return !(e.start < dayEnd && e.end > dayStart) && !(e.start == e.end && e.start.date() == day); });
    std::stable_sort(entries.begin(), entries.end(), [](const TimedEntry &a, const TimedEntry &b) {
        if (a.start != b.start)
            return a.start < b.start;
        // Of two entries with the same start, the longer one comes first and so takes the column
        // further left.
        return a.end > b.end;
    });
    // 20 px, as tall as ten minutes. Overlap is judged on this drawn height, so two five-minute
    // items starting five minutes apart stand side by side.
    constexpr double minimumHeight = slotHeight * 2.0 / 3.0;
    QList<PlacedItem> placed;
    placed.reserve(entries.size());
    QList<double> columnBottoms; // of the cluster being built
    int clusterBegin = 0;
    double clusterBottom = -1;
    auto closeCluster = [&](int end) {
        const int columns = std::max<int>(1, int(columnBottoms.size()));
        for (int i = clusterBegin; i < end; ++i)
            placed[i].columns = columns;
        columnBottoms.clear();
        clusterBegin = end;
    };
    for (const TimedEntry &e : entries) {
        PlacedItem p;
        p.index = e.index;
        p.day = day;
        p.top = yOf(e.start, day);
        p.bottom = std::max(yOf(e.end, day), p.top + minimumHeight);
        // Tops only grow in the sorted order, so once one reaches the lowest bottom so far, no
        // later entry can overlap the cluster. This must run before a column is chosen, since
        // closing empties the columns.
        if (p.top >= clusterBottom && !placed.isEmpty())
            closeCluster(int(placed.size()));
        int column = 0;
        // Only the last bottom of each column matters; a column that ends exactly at this top is
        // free.
        while (column < columnBottoms.size() && columnBottoms[column] > p.top)
            ++column;
        if (column == columnBottoms.size())
            columnBottoms.append(p.bottom);
        else
            columnBottoms[column] = p.bottom;
        p.column = column;
        clusterBottom = std::max(clusterBottom, p.bottom);
        placed.append(p);
    }
    // The last cluster has no following entry to close it.
    closeCluster(int(placed.size()));
    return placed;
}

// Needs dates to be consecutive days in ascending order, since a day's cell is found by its
// distance from the first. The per-day lists point into entries, which must stay unchanged until
// the cells are filled.
QList<MonthCell> layoutMonth(const QList<QDate> &dates, const QList<TimedEntry> &entries, int capacity)
{
    QList<MonthCell> cells;
    if (dates.isEmpty())
        return cells;
    const QDate first = dates.first();
    QList<QList<const TimedEntry *>> perDay(dates.size());
    for (const TimedEntry &e : entries) {
        // An item ending exactly at midnight does not show on the next day.
        const QDate lastDay = (e.end > e.start && e.end.time() == QTime(0, 0)) ? e.end.date().addDays(-1) : e.end.date();
        // An entry begun before the grid starts at its first day, and one running on stops at its
        // last, so long entries cost no extra steps.
        for (QDate d = std::max(e.start.date(), first); d <= lastDay && d <= dates.last(); d = d.addDays(1)) {
            const qint64 i = first.daysTo(d);
            if (i >= 0 && i < perDay.size())
                perDay[i].append(&e);
        }
    }
    cells.reserve(dates.size());
    for (int i = 0; i < dates.size(); ++i) {
        QList<const TimedEntry *> &day = perDay[i];
        std::stable_sort(day.begin(), day.end(), [](const TimedEntry *a, const TimedEntry *b) { return a->start < b->start; });
        MonthCell cell;
        cell.date = dates[i];
        // With a capacity of 4, four items all show, but five show 3 and hide 2 because one line
        // goes to the count. A capacity of 0 hides everything.
        const int fit = int(day.size()) <= capacity ? int(day.size()) : std::max(0, capacity - 1);
        for (int k = 0; k < fit; ++k)
            cell.shown.append(day[k]->index);
        cell.hidden = int(day.size()) - fit;
        cells.append(cell);
    }
    return cells;
}

// Reads the rule anew on each call. The anchor date is the lower bound, so a region does not
// appear before it even where the weekday fits.
bool occursOn(const TimeRegion &region, QDate date)
{
    const QDate anchor = region.start.date();
    if (!anchor.isValid() || date < anchor)
        return false;
    QString freq;
    int interval = 1;
    QList<int> byDay;
    static const QStringList dayCodes = {QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                         QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                         QStringLiteral("SU")};
    for (const QString &part : region.recurrenceRule.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString value = part.section(QLatin1Char('='), 1).trimmed().toUpper();
        if (key == QLatin1String("FREQ"))
            freq = value;
        else if (key == QLatin1String("INTERVAL"))
            interval = std::max(1, value.toInt());
        else if (key == QLatin1String("BYDAY"))
            for (const QString &d : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (const qsizetype i = dayCodes.indexOf(d.right(2)); i >= 0)
                    byDay.append(int(i) + 1);
    }
    // Without a frequency the region belongs to its first date alone.
    if (freq.isEmpty())
        return date == anchor;
    if (freq == QLatin1String("DAILY"))
        return anchor.daysTo(date) % interval == 0;
    if (freq == QLatin1String("WEEKLY")) {
        if (byDay.isEmpty())
            byDay.append(anchor.dayOfWeek());
        // Weeks are counted between Mondays, not from the anchor's weekday. With an interval of 2
        // and an anchor on Wednesday 4 March 2026, Monday 16 March is two weeks on and can match,
        // while Monday 9 March is one week on and cannot.
        const qint64 weeks = mondayOf(anchor).daysTo(mondayOf(date)) / 7;
        return weeks % interval == 0 && byDay.contains(date.dayOfWeek());
    }
    // A frequency other than daily or weekly matches no date.
    return false;
}

} // namespace calendarlayout

// The rules that turn a tap, a drop or a resize into stored times, and the
// calendar's geometry: visible dates, overlapping items, month cells, regions.
#include "agenda/calendar/CalendarLayout.h"
#include "agenda/page/SchedulingRules.h"

#include <QTest>

using namespace scheduling;
using namespace calendarlayout;

namespace {

// Tests that don't name another date use this day, and several expected values are written out for
// its week and month (9 to 15 March, the grid from 23 February), so changing it breaks them.
const QDate day(2026, 3, 11); // a Wednesday

QDateTime at(int h, int m, int s = 0, QDate d = day)
{
    return QDateTime(d, QTime(h, m, s));
}

// The default practitioner 2 is the id the tests pass to moved, resized and tapped, so an
// appointment built without the last argument can conflict; 4 or nullopt takes it out of the
// comparison.
Appointment appointment(qint64 id, QDateTime start, QDateTime end, std::optional<qint64> practitioner = 2)
{
    Appointment a;
    a.id = id;
    a.startDate = start;
    a.endDate = end;
    a.practitionerId = practitioner;
    return a;
}

// The 10:00–10:30 appointment of the same practitioner that the rules' examples use.
Appointments tenToHalfPast()
{
    return {appointment(1, at(10, 0), at(10, 30))};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and its
// namesake then runs once per row, fetching values by column name, so the names in addColumn and
// QFETCH must match exactly.
class TestSchedulingRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapsUpToTheQuarter_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QDateTime>("snapped");
        QTest::newRow("09:00") << at(9, 0) << at(9, 0);
        // Whether a time lies on a quarter is judged by its minutes alone: 09:00:30 has minute 0
        // and stays, while 09:01 goes up 14 minutes.
        QTest::newRow("09:00:30 stays") << at(9, 0, 30) << at(9, 0, 30);
        QTest::newRow("09:01") << at(9, 1) << at(9, 15);
        QTest::newRow("09:59:20 keeps its seconds") << at(9, 59, 20) << at(10, 0, 20);
        // The result is a full date and time, so rounding up from 23:50 has to carry into the next
        // date.
        QTest::newRow("23:50 crosses midnight") << at(23, 50) << at(0, 0, 0, day.addDays(1));
    }
    void snapsUpToTheQuarter()
    {
        QFETCH(QDateTime, t);
        QFETCH(QDateTime, snapped);
        QCOMPARE(snapUpToQuarterHour(t), snapped);
    }

    void moves_data()
    {
        QTest::addColumn<Appointments>("loaded");
        QTest::addColumn<int>("minutes");   // length of the moved appointment
        QTest::addColumn<QDateTime>("drop");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Snapping comes before the conflict test. 09:59:30 becomes 10:00:30, which is inside
        // 10:00–10:30, so the start is pushed to 10:30; tested unsnapped, it would lie before the
        // appointment.
        QTest::newRow("09:59:30 is pushed to the end") << tenToHalfPast() << 30 << at(9, 59, 30) << at(10, 30) << at(11, 0);
        QTest::newRow("10:10 is pushed to the end") << tenToHalfPast() << 30 << at(10, 10) << at(10, 30) << at(11, 0);
        // Snapped to exactly 10:00, the start is not inside the other appointment and stays. The
        // end, 10:30, is pulled back to 10:00, which leaves no length, so the 15-minute minimum
        // gives 10:15.
        QTest::newRow("09:59 snaps, end pulled back, minimum length")
            << tenToHalfPast() << 30 << at(9, 59) << at(10, 0) << at(10, 15);
        // The end would be 10:15, inside the other appointment, so it is cut to 10:00 and the hour
        // shrinks to 45 minutes; the start does not move to keep the length.
        QTest::newRow("09:15 for an hour ends at 10:00") << tenToHalfPast() << 60 << at(9, 15) << at(9, 15) << at(10, 0);
        QTest::newRow("a start at the other's end stays") << tenToHalfPast() << 30 << at(10, 30) << at(10, 30) << at(11, 0);
        QTest::newRow("an end at the other's start stays") << tenToHalfPast() << 30 << at(9, 30) << at(9, 30) << at(10, 0);
        QTest::newRow("empty day") << Appointments{} << 30 << at(14, 7) << at(14, 15) << at(14, 45);
        // Only the practitioner differs from the 10:10 row above, so the drop just snaps to 10:15
        // and keeps its 30 minutes.
        QTest::newRow("another practitioner")
            << Appointments{appointment(1, at(10, 0), at(10, 30), 4)} << 30 << at(10, 10) << at(10, 15) << at(10, 45);
        // An appointment without a practitioner blocks nobody; an empty id must not match
        // practitioner 2.
        QTest::newRow("no practitioner")
            << Appointments{appointment(1, at(10, 0), at(10, 30), std::nullopt)} << 30 << at(10, 10) << at(10, 15)
            << at(10, 45);
        QTest::newRow("another day")
            << Appointments{appointment(1, at(10, 0, 0, day.addDays(1)), at(10, 30, 0, day.addDays(1)))} << 30
            << at(10, 10) << at(10, 15) << at(10, 45);
        // The short one comes first in the list: it decides, though the long one would push to 11:00.
        QTest::newRow("the first in the list decides")
            << Appointments{appointment(1, at(10, 5), at(10, 20)), appointment(2, at(10, 0), at(11, 0))} << 30
            << at(10, 10) << at(10, 20) << at(10, 35);
        // Pushed to 10:30 by the first, the end 11:00 is then pulled back into
        // the second one's start... which is before 10:30: the minimum length wins.
        QTest::newRow("the pushed time is not tested again")
            << Appointments{appointment(1, at(10, 0), at(10, 30)), appointment(2, at(10, 20), at(11, 0))} << 30
            << at(10, 10) << at(10, 30) << at(10, 45);
    }
    void moves()
    {
        QFETCH(Appointments, loaded);
        QFETCH(int, minutes);
        QFETCH(QDateTime, drop);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // Only the length of this appointment should reach the result; its 08:00 start is far from
        // the drops, so a start left unchanged would show up as a failure.
        const Appointment moving = appointment(99, at(8, 0), at(8, 0).addSecs(minutes * 60));
        Appointments list = loaded;
        list.append(moving); // the moved one is in the list too, and never conflicts with itself
        const Times t = moved(list, 2, moving, drop);
        QCOMPARE(t.start, start);
        QCOMPARE(t.end, end);
    }

    // The exclusion goes by id, not by times: the listed record covers 10:00–10:30, yet the drop
    // at 10:10 only snaps to 10:15 instead of being pushed to 10:30.
    void aRecordWithTheMovedIdNeverConflicts()
    {
        const Appointment moving = appointment(1, at(8, 0), at(8, 30));
        const Times t = moved({appointment(1, at(10, 0), at(10, 30))}, 2, moving, at(10, 10));
        QCOMPARE(t.start, at(10, 15));
    }

    void resizes_data()
    {
        QTest::addColumn<QDateTime>("newStart");
        QTest::addColumn<QDateTime>("newEnd");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // The appointment is 14:00–14:30; the reported times that differ are snapped or pushed.
        QTest::newRow("an end dropped at 14:07 snaps to 14:15") << at(14, 0) << at(14, 7) << at(14, 0) << at(14, 15);
        QTest::newRow("an end at 14:08 snaps too") << at(14, 0) << at(14, 0).addSecs(8 * 60)
                                                                  << at(14, 0) << at(14, 15);
        // 10:10 snaps to 10:15, inside 10:00–10:30, and is pulled back to 10:00. That is before
        // the 14:00 start, so the end becomes the start plus 15 minutes.
        QTest::newRow("end pulled back before the start gives 15 minutes")
            << at(14, 0) << at(10, 10) << at(14, 0) << at(14, 15);
        // The end equals the stored 14:30 and is left alone, so pushing the start shortens the
        // appointment rather than shifting it.
        QTest::newRow("start pushed out of 10:00-10:30") << at(10, 10) << at(14, 30) << at(10, 30) << at(14, 30);
        QTest::newRow("end pulled back to 10:00") << at(9, 0) << at(10, 20) << at(9, 0) << at(10, 0);
    }
    void resizes()
    {
        QFETCH(QDateTime, newStart);
        QFETCH(QDateTime, newEnd);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const Appointment resizing = appointment(99, at(14, 0), at(14, 30));
        const Times t = resized(tenToHalfPast(), 2, resizing, newStart, newEnd);
        QCOMPARE(t.start, start);
        QCOMPARE(t.end, end);
    }

    // Lengths go to the nearest multiple of five, but not below five: 7 gives 5, 8 gives 10, and 1
    // gives 5 rather than 0. The exact half, 12 min 30 s, goes down to 10.
    void resizedLengthsRoundToFiveMinutes_data()
    {
        QTest::addColumn<int>("seconds"); // the length the rules arrive at before rounding
        QTest::addColumn<int>("minutes");
        QTest::newRow("7 min") << 7 * 60 << 5;
        QTest::newRow("8 min") << 8 * 60 << 10;
        QTest::newRow("12 min 30 s") << 12 * 60 + 30 << 10;
        QTest::newRow("1 min") << 60 << 5;
        QTest::newRow("13 min") << 13 * 60 << 15;
    }
    void resizedLengthsRoundToFiveMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(int, minutes);
        // Unchanged start and end: nothing snaps, only the rounding acts.
        const Appointment a = appointment(99, at(14, 0), at(14, 0).addSecs(seconds));
        // Passing the stored times back is what keeps them from snapping: an end at 14:07 gives
        // 14:05 here, whereas the same end reported as a change in resizes gives 14:15. The
        // 15-minute minimum does not act either.
        const Times t = resized({}, 2, a, a.startDate, a.endDate);
        QCOMPARE(t.start, at(14, 0));
        QCOMPARE(t.start.secsTo(t.end), minutes * 60);
    }

    void taps_data()
    {
        QTest::addColumn<QDateTime>("tap");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("14:07 on an empty afternoon") << at(14, 7) << at(14, 15);
        QTest::newRow("inside another appointment") << at(10, 10) << at(10, 30);
        // The start snaps to 10:00 and stays, as in a move, but the end is not pulled back: a tap
        // gives 30 minutes even over the existing appointment.
        QTest::newRow("a minute before it starts") << at(9, 59) << at(10, 0);
        QTest::newRow("at its end") << at(10, 30) << at(10, 30);
    }
    void taps()
    {
        QFETCH(QDateTime, tap);
        QFETCH(QDateTime, start);
        const Times t = tapped(tenToHalfPast(), 2, tap);
        QCOMPARE(t.start, start);
        QCOMPARE(t.start.secsTo(t.end), 30 * 60);
    }

    void visibleDates_data()
    {
        // The view travels through the table as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("view");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("day") << int(CalendarViewKind::day) << day << day;
        QTest::newRow("week from Monday") << int(CalendarViewKind::week) << QDate(2026, 3, 9) << QDate(2026, 3, 15);
        QTest::newRow("work week to Saturday") << int(CalendarViewKind::workWeek) << QDate(2026, 3, 9) << QDate(2026, 3, 14);
        // 1 March 2026 is a Sunday, so a grid of whole Monday-to-Sunday weeks starts on 23
        // February and needs six rows, 42 dates; the schedule view below keeps to the month
        // itself.
        QTest::newRow("month grid") << int(CalendarViewKind::month) << QDate(2026, 2, 23) << QDate(2026, 4, 5);
        QTest::newRow("schedule month") << int(CalendarViewKind::schedule) << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    }
    void visibleDates()
    {
        QFETCH(int, view);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // The namespace must be spelled out: inside the class, the slot of the same name hides the
        // function.
        const QList<QDate> dates = calendarlayout::visibleDates(CalendarViewKind(view), day);
        QCOMPARE(dates.first(), first);
        QCOMPARE(dates.last(), last);
        // Comparing the count with the span between the ends catches missing or repeated dates in
        // the middle.
        QCOMPARE(dates.size(), first.daysTo(last) + 1);
    }

    void frenchTexts()
    {
        QCOMPARE(dayHeader(QDate(2026, 3, 9)), QStringLiteral("lun. 9"));
        QCOMPARE(periodText(CalendarViewKind::month, day), QStringLiteral("Mars 2026"));
        QCOMPARE(periodText(CalendarViewKind::week, day), QStringLiteral("9 – 15 mars 2026"));
        // 31 March 2026 is a Tuesday, so its week ends in April: both months are then named, and
        // the year is written once at the end.
        QCOMPARE(periodText(CalendarViewKind::week, QDate(2026, 3, 31)), QStringLiteral("30 mars – 5 avr. 2026"));
        // A month step from the 31st lands on the last day of a shorter month instead of spilling
        // into March.
        QCOMPARE(step(CalendarViewKind::month, QDate(2026, 1, 31), 1), QDate(2026, 2, 28));
    }

    void overlappingItemsSideBySide()
    {
        const QList<TimedEntry> entries = {{0, at(9, 0), at(10, 0)},
                                           {1, at(9, 30), at(10, 30)},
                                           {2, at(10, 0), at(10, 15)},
                                           {3, at(11, 0), at(11, 30)}};
        const QList<PlacedItem> placed = layoutDay(day, entries);
        QCOMPARE(placed.size(), 4);
        QCOMPARE(placed[0].column, 0);
        QCOMPARE(placed[1].column, 1);
        QCOMPARE(placed[2].column, 0); // free again at 10:00
        QCOMPARE(placed[0].columns, 2);
        // The width is shared by the whole chain of overlaps: item 2 meets only item 1, but item 1
        // also meets item 0, so all three are laid out for two columns.
        QCOMPARE(placed[2].columns, 2);
        QCOMPARE(placed[3].columns, 1); // alone after the group
        // Positions are measured from midnight, with hourHeight per hour, so 09:00 lies nine hours
        // down.
        QCOMPARE(placed[0].top, 9.0 * hourHeight);
        QCOMPARE(placed[0].bottom - placed[0].top, double(hourHeight));
        // Runs past midnight: cut at the day's end.
        const QList<PlacedItem> late = layoutDay(day, {{0, at(23, 0), at(1, 0, 0, day.addDays(1))}});
        QCOMPARE(late[0].bottom, double(dayHeight));
    }

    void fullMonthCellsShowPlusN()
    {
        const QList<QDate> dates = calendarlayout::visibleDates(CalendarViewKind::month, day);
        QList<TimedEntry> entries;
        for (int i = 0; i < 6; ++i)
            entries.append({i, at(8 + i, 0), at(8 + i, 30)});
        entries.append({6, at(9, 0, 0, day.addDays(1)), at(9, 30, 0, day.addDays(1))});
        // With room for four lines and six entries, one line goes to the "+N" text: three entries
        // are shown and three counted as hidden, not four and two.
        const QList<MonthCell> cells = layoutMonth(dates, entries, 4);
        // Cells run parallel to the dates passed in, so a date's index finds its cell.
        const MonthCell &wednesday = cells[int(dates.indexOf(day))];
        QCOMPARE(wednesday.shown, (QList<int>{0, 1, 2}));
        QCOMPARE(wednesday.hidden, 3);
        const MonthCell &thursday = cells[int(dates.indexOf(day.addDays(1)))];
        QCOMPARE(thursday.shown, QList<int>{6});
        QCOMPARE(thursday.hidden, 0);
    }

    void regionsRepeatByTheirRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("occurs");
        QTest::newRow("daily") << "FREQ=DAILY;INTERVAL=1" << day << true;
        // Intervals count from the region's first date, 23 November 1990: the 25th is two days on
        // and matches, the 26th is three days on and does not.
        QTest::newRow("every other day, even") << "FREQ=DAILY;INTERVAL=2" << QDate(1990, 11, 25) << true;
        QTest::newRow("every other day, odd") << "FREQ=DAILY;INTERVAL=2" << QDate(1990, 11, 26) << false;
        QTest::newRow("Sundays: a Sunday") << "FREQ=WEEKLY;BYDAY=SU;INTERVAL=1" << QDate(2026, 3, 15) << true;
        QTest::newRow("Sundays: a Saturday") << "FREQ=WEEKLY;BYDAY=SU;INTERVAL=1" << QDate(2026, 3, 14) << false;
        QTest::newRow("before the first date") << "FREQ=DAILY;INTERVAL=1" << QDate(1990, 11, 22) << false;
        // Calendar days across a change to summer time still count as one day each.
        QTest::newRow("every 7 days across DST") << "FREQ=DAILY;INTERVAL=7" << QDate(2026, 3, 27) << true;
    }
    void regionsRepeatByTheirRule()
    {
        QFETCH(QString, rule);
        QFETCH(QDate, date);
        QFETCH(bool, occurs);
        TimeRegion region{QDateTime(QDate(1990, 11, 23), QTime(12, 0)), QDateTime(QDate(1990, 11, 23), QTime(13, 0)),
                          rule, QStringLiteral("Déjeuner"), QColor(158, 158, 158, 51), true};
        QCOMPARE(occursOn(region, date), occurs);
    }
};

QTEST_GUILESS_MAIN(TestSchedulingRules)
#include "tst_scheduling_rules.moc"

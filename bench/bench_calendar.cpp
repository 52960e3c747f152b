// Laying out and painting the agenda's month and week views with 2,000
// appointments in one month, beside the floor: QPainter filling the same
// rectangles into an image of the same size. The goal is one 16 ms frame.
#include "BenchSupport.h"
#include "agenda/calendar/CalendarController.h"
#include "agenda/calendar/MonthView.h"
#include "agenda/calendar/TimeGridView.h"
#include "agenda/page/AppointmentCalendarDataSource.h"
#include "agenda/page/AppointmentTile.h"
#include "frame/theme/Theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QSize viewSize(1066, 700); // the calendar's share of a 1280 × 800 window

Appointments monthOfAppointments(int count)
{
    // The seed is fixed, so every run lays out the same appointments and its figures can be
    // compared with those of another run.
    QRandomGenerator rng(42);
    const char *names[] = {"Benali Salma", "El Amrani Youssef", "Tazi Nadia", "Alaoui Omar", "Idrissi Sara",
                           "Berrada Mehdi", "Chraibi Kenza", "Lahlou Anas", "Martin Claire", "Dubois Hugo"};
    Appointments list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Appointment a;
        a.id = i + 1;
        QDate day(2026, 3, 1 + rng.bounded(31));
        // The Sundays of March 2026 are the 1st, 8th, 15th, 22nd and 29th, so moving to Monday
        // stays inside the month: the 29th becomes the 30th.
        if (day.dayOfWeek() == Qt::Sunday)
            day = day.addDays(1);
        // The draw is 0 to 41 quarter hours, so starts run from 8:30 to 18:45. With lengths of 15,
        // 30 or 45 minutes the latest end is 19:30, on the same day.
        a.startDate = QDateTime(day, QTime(8, 30).addSecs(60 * 15 * rng.bounded(42)));
        a.endDate = a.startDate.addSecs(60 * (15 + 15 * rng.bounded(3)));
        a.patientId = 1 + rng.bounded(260);
        a.patientFullName = QString::fromUtf8(names[rng.bounded(10)]);
        // Needs at least four default types, since the draw is 0 to 3.
        a.appointmentType = defaultAppointmentTypes().at(rng.bounded(4));
        a.appointmentTypeId = a.appointmentType.id;
        a.practitionerId = 2;
        list.append(a);
    }
    return list;
}

// Holds the data, both views and the image they are drawn into. The source is declared before the
// views because they keep its address: it is built first and destroyed last.
struct Fixture
{
    AppointmentCalendarDataSource source;
    MonthView month{&source};
    TimeGridView week{&source};
    QImage image{viewSize, QImage::Format_ARGB32_Premultiplied};

    Fixture()
    {
        source.reset(monthOfAppointments(2000));
        // The painter captures this and looks tiles up by their index in the source, so the
        // fixture has to stay at one address while the views can paint.
        const TilePainter painter = [this](QPainter &p, const QRectF &r, int index, const TileLook &look) {
            appointmenttile::paint(p, r, source.at(index), look);
        };
        month.setTilePainter(painter);
        week.setTilePainter(painter);
        month.resize(viewSize);
        week.resize(viewSize);
        month.setDates(calendarlayout::visibleDates(CalendarViewKind::month, QDate(2026, 3, 11)), 3);
        week.setDates(calendarlayout::visibleDates(CalendarViewKind::week, QDate(2026, 3, 11)));
        week.show(); // lays out its scroll area; shown offscreen
        month.show();
        // Pending layout events are delivered before the scroll, which depends on the scroll area
        // having its final size.
        QApplication::processEvents();
        week.scrollToHour(calendarlayout::openingHour);
        QApplication::processEvents();
    }

    void paintMonth()
    {
        // Asked for on every pass, so that the figure covers layout as well as painting and not a
        // layout kept from the pass before.
        month.relayout();
        image.fill(Qt::white);
        month.render(&image);
    }
    void paintWeek()
    {
        week.relayout();
        image.fill(Qt::white);
        week.render(&image);
    }

    // The rectangles the views draw, as plain fills.
    QList<QRectF> monthRects() const
    {
        QList<QRectF> rects;
        for (int c = 0; c < month.cells().size(); ++c)
            for (int row = 0; row < month.cells()[c].shown.size(); ++row)
                rects.append(month.chipRect(c, row));
        return rects;
    }
    QList<QRectF> weekRects() const
    {
        QList<QRectF> rects;
        // Tile rectangles are in the canvas's coordinates, so they are compared with the scrolled
        // range. Scrolled to 400, a tile from 380 to 410 is kept and one from 300 to 390 is
        // dropped.
        const int scrolled = week.scrollArea()->verticalScrollBar()->value();
        // Maps the canvas's origin to the view's, so the fills land where the view draws its tiles
        // in the image.
        const QPoint offset = week.canvas()->mapTo(&week, QPoint(0, 0));
        for (int i = 0; i < source.count(); ++i) {
            const QRectF r = week.tileRect(i);
            if (r.isValid() && r.bottom() >= scrolled && r.top() <= scrolled + viewSize.height())
                rects.append(r.translated(offset));
        }
        return rects;
    }
    void fill(const QList<QRectF> &rects)
    {
        // The same white fill as in the paint methods, so clearing the image weighs on both sides
        // of the ratio.
        image.fill(Qt::white);
        QPainter p(&image);
        for (const QRectF &r : rects)
            p.fillRect(r, theme::primary);
    }
};

// The benchmark functions receive only their state, so they reach the fixture through this
// pointer. It is set in main, since widgets cannot be built before the QApplication.
Fixture *fixture = nullptr;

void BM_MonthView(benchmark::State &state)
{
    for (auto _ : state)
        fixture->paintMonth();
}
void BM_MonthFloor(benchmark::State &state)
{
    // Collected before the loop, so the floor times the fills alone.
    const QList<QRectF> rects = fixture->monthRects();
    state.counters["rectangles"] = double(rects.size());
    for (auto _ : state)
        fixture->fill(rects);
}
void BM_WeekView(benchmark::State &state)
{
    for (auto _ : state)
        fixture->paintWeek();
}
void BM_WeekFloor(benchmark::State &state)
{
    const QList<QRectF> rects = fixture->weekRects();
    state.counters["rectangles"] = double(rects.size());
    for (auto _ : state)
        fixture->fill(rects);
}

BENCHMARK(BM_MonthView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Comes before the QApplication, which reads the platform variable when it is constructed.
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    theme::apply(app);
    // Declared after the application, so the widgets are destroyed before it.
    Fixture f;
    fixture = &f;
    bench::runRegisteredBenchmarks(argc, argv);
    const QList<QRectF> monthRects = f.monthRects();
    const QList<QRectF> weekRects = f.weekRects();
    // An odd count has a true middle: of 31 sorted times, the median is the one at index 15.
    const int runs = 31;
    const double month = bench::medianMilliseconds([&] { f.paintMonth(); }, runs);
    const double monthFloor = bench::medianMilliseconds([&] { f.fill(monthRects); }, runs);
    const double week = bench::medianMilliseconds([&] { f.paintWeek(); }, runs);
    const double weekFloor = bench::medianMilliseconds([&] { f.fill(weekRects); }, runs);
    std::printf("\n2,000 appointments in March 2026, view %d x %d px (median of %d)\n", viewSize.width(),
                viewSize.height(), runs);
    std::printf("month view: layout + paint %.2f ms; floor (%lld fills) %.2f ms; ratio %.1f\n", month,
                static_cast<long long>(monthRects.size()), monthFloor, month / monthFloor);
    std::printf("week view:  layout + paint %.2f ms; floor (%lld fills) %.2f ms; ratio %.1f\n", week,
                static_cast<long long>(weekRects.size()), weekFloor, week / weekFloor);
    // Both medians must be under 16 ms. The verdict is only printed; the exit code is 0 either
    // way.
    std::printf("goal: each within one 16 ms frame: %s\n", month < 16 && week < 16 ? "met" : "NOT met");
    return 0;
}

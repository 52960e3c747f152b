/*
 * Joins the header, the time grid, the month and the schedule into one calendar driven by its
 * controller. Buttons change only the controller; its signals lead to sync(), which picks the
 * view, hands it its dates and updates the header. Changes of the source lead to refreshItems(),
 * which redraws only the view on screen. Clicks from the three views meet in clicked() and
 * doubleClicked(), where a single tap waits until it can no longer become a double one. Drags and
 * resizes are passed on as signals for the owner to act on.
 */
#include "agenda/calendar/CalendarView.h"

#include "agenda/calendar/MonthView.h"
#include "agenda/calendar/TimeGridView.h"
#include "frame/core/Clock.h"
#include "frame/theme/Theme.h"
#include "frame/ui/ScheduleView.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/FlowRow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace calendarlayout;

namespace {

// Gives the kind that has a button and a page here. It must agree with the mapping inside
// calendarlayout, or the lit button and the page would not match the dates shown.
CalendarViewKind drawn(CalendarViewKind view)
{
    switch (view) {
    case CalendarViewKind::timelineDay: return CalendarViewKind::day;
    case CalendarViewKind::timelineWeek: return CalendarViewKind::week;
    case CalendarViewKind::timelineWorkWeek: return CalendarViewKind::workWeek;
    case CalendarViewKind::timelineMonth: return CalendarViewKind::month;
    default: return view;
    }
}

QToolButton *arrowButton(char16_t glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(theme::icon(glyph, theme::textSecondary, 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // 22 px of icon and 5 px of padding on each side make 32 px, so the 16 px radius draws a
    // circle on hover.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 5px; }"
                                         "QToolButton:hover { background: #EEF3F8; }"));
    return button;
}

} // namespace

// The controller and the source are kept as plain pointers and read on later clicks and refreshes,
// so both must stay alive while the calendar is in use.
CalendarView::CalendarView(CalendarController *controller, CalendarDataSource *source, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_source(source)
{
    setObjectName(QStringLiteral("calendarView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("calendarHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#calendarHeader { background: white; border-bottom: 1px solid #E0E0E0; }"));
    // The navigation and the view buttons share one line while they fit;
    // in a narrow window the view buttons go under the navigation, and the
    // period shortens with "…" before anything is squeezed.
    auto *bar = new FlowRow(header, 6, 6);
    bar->setContentsMargins(12, 8, 12, 8);
    auto *navigation = new QWidget(header);
    navigation->setObjectName(QStringLiteral("calendarNavigation"));
    navigation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *navigationRow = new QHBoxLayout(navigation);
    navigationRow->setContentsMargins(0, 0, 0, 0);
    navigationRow->setSpacing(6);
    auto *previous = arrowButton(theme::glyph::chevronLeft, QStringLiteral("Précédent"), navigation);
    previous->setObjectName(QStringLiteral("previousButton"));
    auto *today = new QPushButton(QStringLiteral("Aujourd'hui"), navigation);
    today->setObjectName(QStringLiteral("todayButton"));
    today->setCursor(Qt::PointingHandCursor);
    today->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #CFD8DC; border-radius: 6px; padding: 6px 14px;"
                                        " background: white; color: #107ACA; font-weight: 500; }"
                                        "QPushButton:hover { background: #E3F0FA; }"));
    auto *next = arrowButton(theme::glyph::chevronRight, QStringLiteral("Suivant"), navigation);
    next->setObjectName(QStringLiteral("nextButton"));
    m_period = new ElidedLabel(navigation);
    m_period->setObjectName(QStringLiteral("periodLabel"));
    m_period->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500; color: rgba(0,0,0,0.87); padding-left: 8px;"));
    // Lets the label take the width that is left and give it up again, shortening its text rather
    // than pushing the buttons.
    m_period->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    navigationRow->addWidget(previous);
    navigationRow->addWidget(today);
    navigationRow->addWidget(next);
    navigationRow->addWidget(m_period, 1);
    bar->addWidget(navigation);
    auto *group = new QButtonGroup(header);
    // Lets sync() check one button and have the group uncheck the others.
    group->setExclusive(true);
    // The timeline kinds have no button of their own; they light the one of the kind they are
    // drawn as.
    const QList<QPair<CalendarViewKind, QString>> views = {
        {CalendarViewKind::day, QStringLiteral("Jour")},
        {CalendarViewKind::week, QStringLiteral("Semaine")},
        {CalendarViewKind::workWeek, QStringLiteral("Semaine de travail")},
        {CalendarViewKind::month, QStringLiteral("Mois")},
        {CalendarViewKind::schedule, QStringLiteral("Planning")},
    };
    auto *segments = new QWidget(header);
    segments->setObjectName(QStringLiteral("viewSegments"));
    segments->setAttribute(Qt::WA_StyledBackground);
    segments->setStyleSheet(QStringLiteral("#viewSegments { background: #EEF3F8; border-radius: 8px; }"
                                           "QPushButton { border: none; border-radius: 6px; padding: 6px 12px;"
                                           " color: #455A64; background: transparent; }"
                                           "QPushButton:hover { background: #E1EAF2; }"
                                           "QPushButton:checked { background: white; color: #107ACA; font-weight: 500; }"));
    auto *segmentLayout = new QHBoxLayout(segments);
    segmentLayout->setContentsMargins(3, 3, 3, 3);
    segmentLayout->setSpacing(2);
    for (const auto &[kind, label] : views) {
        auto *button = new QPushButton(label, segments);
        // Named by the kind's number, not its position: Planning is viewButton8 though it is the
        // fifth button.
        button->setObjectName(QStringLiteral("viewButton%1").arg(int(kind)));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        segmentLayout->addWidget(button);
        m_viewButtons.insert(int(kind), button);
        // The copy kind = kind is there because a structured binding could not be captured
        // directly before C++20. A click on the view already shown changes nothing: the group
        // keeps the button checked and the controller ignores an equal value.
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { m_controller->setView(kind); });
    }
    bar->addWidget(segments);
    layout->addWidget(header);

    // The views and, above them when its owner lays one there, a cover that
    // hides them (a failed load), in one cell; the header stays usable.
    m_viewArea = new QWidget(this);
    m_viewArea->setObjectName(QStringLiteral("calendarViewArea"));
    auto *area = new QGridLayout(m_viewArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_viewArea);
    // The stack fills cell (0, 0), which setCover() uses as well, so a cover lies over the views
    // instead of beside them.
    area->addWidget(m_stack, 0, 0);
    m_timeGrid = new TimeGridView(source, m_stack);
    m_month = new MonthView(source, m_stack);
    m_schedule = new ScheduleView(m_stack);
    m_schedule->setEmptyText(QStringLiteral("Aucun rendez-vous sur cette période."));
    m_stack->addWidget(m_timeGrid);
    m_stack->addWidget(m_month);
    m_stack->addWidget(m_schedule);
    layout->addWidget(m_viewArea, 1);

    m_tapTimer.setSingleShot(true);
    connect(&m_tapTimer, &QTimer::timeout, this, [this] {
        // The item is looked up again by its identifier because the list may have changed during
        // the wait. If item 42 was clicked at index 3 and another was inserted before it, index 4
        // is reported; if it was removed, the tap is dropped.
        const int index = m_pendingTap ? m_source->indexOfId(*m_pendingTap) : -1;
        // Cleared before the signal goes out, so a handler that runs its own event loop finds no
        // tap still pending.
        m_pendingTap.reset();
        if (index >= 0)
            Q_EMIT itemTapped(index);
    });

    connect(previous, &QToolButton::clicked, this,
            [this] { m_controller->setDisplayDate(step(m_controller->view(), m_controller->displayDate(), -1)); });
    connect(next, &QToolButton::clicked, this,
            [this] { m_controller->setDisplayDate(step(m_controller->view(), m_controller->displayDate(), 1)); });
    connect(today, &QPushButton::clicked, this, [this] { m_controller->setDisplayDate(appClock().today()); });
    connect(controller, &CalendarController::displayDateChanged, this, &CalendarView::sync);
    connect(controller, &CalendarController::viewChanged, this, &CalendarView::sync);
    // The three notices share one slot that reads the source again, so their indexes and
    // identifiers are not needed.
    connect(source, &CalendarDataSource::itemsAdded, this, &CalendarView::refreshItems);
    connect(source, &CalendarDataSource::itemsRemoved, this, &CalendarView::refreshItems);
    connect(source, &CalendarDataSource::itemsReset, this, &CalendarView::refreshItems);

    connect(m_timeGrid, &TimeGridView::emptyClicked, this, &CalendarView::tapped);
    connect(m_timeGrid, &TimeGridView::itemClicked, this, &CalendarView::clicked);
    connect(m_timeGrid, &TimeGridView::itemDoubleClicked, this, &CalendarView::doubleClicked);
    connect(m_timeGrid, &TimeGridView::dragEnded, this, &CalendarView::dragEnded);
    connect(m_timeGrid, &TimeGridView::resizeEnded, this, &CalendarView::resizeEnded);
    connect(m_month, &MonthView::emptyClicked, this, &CalendarView::tapped);
    connect(m_month, &MonthView::itemClicked, this, &CalendarView::clicked);
    connect(m_month, &MonthView::itemDoubleClicked, this, &CalendarView::doubleClicked);
    connect(m_month, &MonthView::dragEnded, this, &CalendarView::dragEnded);
    // Opens the day whose hidden items were clicked. The date goes first: the other order would
    // show the day view on the old date for a moment.
    connect(m_month, &MonthView::moreClicked, this, [this](QDate date) {
        m_controller->setDisplayDate(date);
        m_controller->setView(CalendarViewKind::day);
    });
    connect(m_schedule, &ScheduleView::entryClicked, this, &CalendarView::clicked);
    connect(m_schedule, &ScheduleView::entryDoubleClicked, this, &CalendarView::doubleClicked);
    // Comes last because it uses the widgets, the buttons and the connections made above.
    // viewChanged stays silent here, as the view has not been shown yet.
    sync();
}

// Hides or shows buttons only; the controller's current view is left as it is.
void CalendarView::setAllowedViews(const QList<CalendarViewKind> &views)
{
    for (auto it = m_viewButtons.begin(); it != m_viewButtons.end(); ++it)
        it.value()->setVisible(views.contains(CalendarViewKind(it.key())));
}

void CalendarView::setTimeRegions(QList<TimeRegion> regions)
{
    m_timeGrid->setTimeRegions(std::move(regions));
}

// Each of the two views keeps its own copy, so whatever the painter captures must be fit for
// copying and outlive them. The schedule draws from texts instead, set by setScheduleText().
void CalendarView::setTilePainter(TilePainter painter)
{
    m_timeGrid->setTilePainter(painter);
    m_month->setTilePainter(painter);
}

// The function gets a source index and returns title and subtitle. With an empty function the
// schedule goes back to the item's subject and location.
void CalendarView::setScheduleText(std::function<std::pair<QString, QString>(int)> text)
{
    m_scheduleText = std::move(text);
    refreshItems();
}

// Passing null takes the cover away. A replaced cover is hidden but not deleted, and stays a child
// of the view area unless its owner moves or deletes it.
void CalendarView::setCover(QWidget *cover)
{
    if (m_cover == cover)
        return;
    // The cast holds because the constructor gave the view area a QGridLayout.
    auto *area = static_cast<QGridLayout *>(m_viewArea->layout());
    if (m_cover) {
        area->removeWidget(m_cover);
        m_cover->hide();
    }
    m_cover = cover;
    if (m_cover) {
        // setParent() hides a widget, so show() has to come after it, and raise() puts the cover
        // above the stack in their shared cell.
        m_cover->setParent(m_viewArea);
        area->addWidget(m_cover, 0, 0);
        m_cover->show();
        m_cover->raise();
    }
}

QWidget *CalendarView::shownView() const
{
    return m_stack->currentWidget();
}

// Holds the tap back for the system's double-click interval. A second click within it restarts the
// wait and replaces the pending item, so only the last one is reported.
void CalendarView::clicked(int index)
{
    m_pendingTap = m_source->item(index).id;
    m_tapTimer.start(QApplication::doubleClickInterval());
}

void CalendarView::doubleClicked(int index)
{
    // The pending tap is cancelled before the signal: a handler that opens a dialog runs an event
    // loop, in which the timer could still fire and report a single tap too.
    m_tapTimer.stop();
    m_pendingTap.reset();
    Q_EMIT itemDoubleTapped(index);
}

// Brings the header and the page in line with the controller. It can run again without harm, as
// viewChanged depends on the dates or the kind having changed.
void CalendarView::sync()
{
    // Setting the date calls sync() again through displayDateChanged. That inner run does the
    // whole work and stores the dates, so when the outer one goes on it finds no change and does
    // not report twice.
    if (!m_controller->displayDate().isValid())
        m_controller->setDisplayDate(appClock().today());
    const CalendarViewKind kind = drawn(m_controller->view());
    const QList<QDate> dates = calendarlayout::visibleDates(kind, m_controller->displayDate());
    if (QPushButton *button = m_viewButtons.value(int(kind)))
        button->setChecked(true);
    m_period->setFullText(periodText(kind, m_controller->displayDate()));
    // Compared before the stored values are overwritten. Moving from Tuesday to Wednesday in the
    // week view leaves the same seven dates, so the owner is not told of a new period.
    const bool changed = dates != m_visible || kind != m_shownKind;
    m_visible = dates;
    m_shownKind = kind;
    if (kind == CalendarViewKind::month) {
        m_stack->setCurrentWidget(m_month);
        // The month is passed along because the 42 dates also hold days of its neighbours.
        m_month->setDates(dates, m_controller->displayDate().month());
    } else if (kind == CalendarViewKind::schedule) {
        m_stack->setCurrentWidget(m_schedule);
        // value() gives an invalid date for an empty list, where first() and last() would be out
        // of range.
        m_schedule->setPeriod(dates.value(0), dates.value(dates.size() - 1));
        // The month opens on today when it holds it, else on its first day.
        const QDate today = appClock().today();
        m_schedule->openOn(dates.contains(today) ? today : dates.value(0));
        // The schedule holds a copy of the entries and is not refreshed while another page is
        // shown, so it has to be filled each time it comes up.
        refreshItems();
    } else {
        m_stack->setCurrentWidget(m_timeGrid);
        m_timeGrid->setDates(dates);
    }
    // A drag that ran in a view no longer shown is dropped with it.
    if (changed && m_reportedOnce)
        Q_EMIT viewChanged(m_visible);
}

// The month and the time grid read the source themselves and only need to lay out again; the
// schedule is handed a complete new list.
void CalendarView::refreshItems()
{
    if (m_stack->currentWidget() == m_month)
        m_month->relayout();
    else if (m_stack->currentWidget() == m_timeGrid)
        m_timeGrid->relayout();
    else {
        QList<ScheduleEntry> entries;
        entries.reserve(m_source->count());
        // Entries go in by source index, since clicked() and doubleClicked() take the index the
        // schedule reports as an index of the source.
        for (int i = 0; i < m_source->count(); ++i) {
            const CalendarItem item = m_source->item(i);
            const auto [title, subtitle] = m_scheduleText ? m_scheduleText(i) : std::pair{item.subject, item.location};
            entries.append({item.start, item.end, title, subtitle, item.color, item.allDay});
        }
        m_schedule->setEntries(std::move(entries));
    }
}

// Does its two tasks on the first show only, so hiding and showing the calendar again keeps the
// scroll position and repeats no report.
void CalendarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_openedAtMorning) {
        m_openedAtMorning = true;
        m_timeGrid->scrollToHour(openingHour);
        // Scrolls again once control is back in the event loop, since the grid may not have its
        // final size during the first show. With this as context, the call is dropped if the
        // calendar is gone by then.
        QTimer::singleShot(0, this, [this] { m_timeGrid->scrollToHour(openingHour); });
    }
    // The first report waits until here so that an owner who connects after construction still
    // hears it. Changes made before the show are not reported one by one; only the dates standing
    // now are sent.
    if (!m_reportedOnce) {
        m_reportedOnce = true;
        Q_EMIT viewChanged(m_visible);
    }
}

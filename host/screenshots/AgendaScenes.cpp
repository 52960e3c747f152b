// Scenes of the agenda: the calendar's views, a secretary's day, the form.
#include "host/screenshots/Scenes.h"

#include "agenda/calendar/CalendarView.h"
#include "agenda/calendar/TimeGridView.h"
#include "agenda/form/AppointmentFormDialog.h"
#include "agenda/page/AppointmentCalendarDataSource.h"
#include "agenda/page/CalendarPage.h"
#include "frame/core/Clock.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/display/RemoteView.h"
#include "standin/AppointmentStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// Sets up pictures of the agenda for two accounts, at one fixed instant and in several window
// sizes. Each registrar pairs a scene name with a lambda that goes through openCalendar, which
// fixes the clock, fills the appointment store, signs in, stores the view number and opens the
// app, in that order. Scenes that need more then click a tile or a control on the page they got
// back and let it settle. The clock, the stored appointments and the choice of a tile all start
// from this one Wednesday, so they agree on what today is.
const QDateTime sceneNow(QDate(2026, 3, 11), QTime(10, 7));

// Returns the page, or null when the wait ended without one; the callers that go on to use it test
// for that.
CalendarPage *openCalendar(SceneContext &c, const QString &account, int view, QSize size)
{
    installClock(std::make_unique<FixedClock>(sceneNow));
    c.server().practice().part<standin::AppointmentStore>().reseed(sceneNow.date());
    c.signInAs(account);
    (void)c.storage().setInt(QStringLiteral("calendarView"), view);
    // The clock, the appointments, the account and the view are all in place by now, so the page's
    // first load already finds them.
    c.openApp(size, QStringLiteral("/appointment"));
    CalendarPage *page = nullptr;
    // Read, whether it holds appointments or not (a secretary's, before she
    // chooses a practitioner).
    c.waitUntil([&] {
        page = c.window()->findChild<CalendarPage *>();
        return page && page->loadState()->isLoaded();
    });
    c.settle(700);
    return page;
}

void clickFirstTile(SceneContext &c, CalendarPage *page)
{
    TimeGridView *grid = page->calendar()->timeGrid();
    int index = -1;
    // Stops at the first match in the data source's order, which need not be the earliest hour. An
    // appointment at 08:45 is passed over, one at 09:00 is taken.
    for (int i = 0; i < page->dataSource()->count() && index < 0; ++i)
        if (!page->dataSource()->at(i).isAllDay && page->dataSource()->at(i).patientId > 0
            && page->dataSource()->at(i).startDate.date() == sceneNow.date()
            && page->dataSource()->at(i).startDate.time().hour() >= 9)
            index = i;
    if (index < 0)
        return;
    // The rectangle is used in the canvas's own coordinates, hence the canvas both receives the
    // events and maps the point to the screen.
    const QPointF at = grid->tileRect(index).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: left held on the press, nothing
        // held on the release.
        QMouseEvent event(type, at, grid->canvas()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->canvas(), &event);
    }
    // Outlasts the double-click interval, so a reaction held back until a second click is ruled
    // out has time to happen. An interval of 400 ms gives a wait of 700.
    c.settle(QApplication::doubleClickInterval() + 300);
}

SceneRegistrar week("agenda-week-1280x800", [](SceneContext &c) -> QWidget * {
    openCalendar(c, QStringLiteral("dr.elamrani"), 1, {1280, 800});
    return nullptr;
});

SceneRegistrar month("agenda-month-1280x800", [](SceneContext &c) -> QWidget * {
    openCalendar(c, QStringLiteral("dr.elamrani"), 3, {1280, 800});
    return nullptr;
});

SceneRegistrar schedule("agenda-schedule-1280x800", [](SceneContext &c) -> QWidget * {
    openCalendar(c, QStringLiteral("dr.elamrani"), 8, {1280, 800});
    return nullptr;
});

SceneRegistrar secretaryDay("agenda-secretary-day-1280x800", [](SceneContext &c) -> QWidget * {
    openCalendar(c, QStringLiteral("secretariat"), 0, {1280, 800});
    c.settle(600);
    return nullptr;
});

// A secretary's agenda in a 1024 px window, the practitioners' list opened
// as she does to choose one: the side column is at its narrowest.
SceneRegistrar secretaryNarrowest("agenda-secretary-1024x768", [](SceneContext &c) -> QWidget * {
    CalendarPage *page = openCalendar(c, QStringLiteral("secretariat"), 1, {1024, 768});
    PractitionerPicker *picker = page ? page->practitionerSelector() : nullptr;
    if (!picker)
        return nullptr;
    // The header is clicked only once the practitioners have arrived, so the list opens filled.
    c.waitUntil([picker] { return picker->phase() == PractitionerPicker::Phase::Loaded; });
    if (QWidget *header = picker->findChild<QWidget *>(QStringLiteral("pickerHeader")))
        QTest::mouseClick(header, Qt::LeftButton);
    c.settle(600);
    return nullptr;
});

// A secretary's agenda in a 900 px window: the side column is folded away
// and its button opens it beside the calendar.
SceneRegistrar secretaryNineHundred("agenda-secretary-900x800", [](SceneContext &c) -> QWidget * {
    CalendarPage *page = openCalendar(c, QStringLiteral("secretariat"), 1, {900, 800});
    if (!page)
        return nullptr;
    if (auto *toggle = page->findChild<QToolButton *>(QStringLiteral("sideColumnToggle")))
        QTest::mouseClick(toggle, Qt::LeftButton);
    c.settle(600);
    return nullptr;
});

SceneRegistrar form("agenda-form-dialog", [](SceneContext &c) -> QWidget * {
    CalendarPage *page = openCalendar(c, QStringLiteral("dr.elamrani"), 1, {1280, 800});
    if (page)
        clickFirstTile(c, page);
    // The dialog is awaited because the click need not open it at once. It is read again after
    // settling, and returned in place of the nullptr the other scenes give.
    c.waitUntil([] { return AppointmentFormDialog::current() != nullptr; });
    c.settle(900);
    return AppointmentFormDialog::current();
});

SceneRegistrar narrow("agenda-narrow-editor-560x800", [](SceneContext &c) -> QWidget * {
    CalendarPage *page = openCalendar(c, QStringLiteral("dr.elamrani"), 0, {560, 800});
    if (page)
        clickFirstTile(c, page);
    c.settle(800);
    return nullptr;
});

SceneRegistrar narrowCalendar("agenda-narrow-560x800", [](SceneContext &c) -> QWidget * {
    openCalendar(c, QStringLiteral("dr.elamrani"), 0, {560, 800});
    return nullptr;
});

} // namespace

/*
 * Builds the agenda page and runs it: it loads one practitioner's appointments for the dates on
 * screen and sends bookings, changes, moves, resizes and deletions to the back-end. The calendar,
 * the tile painter and the edits share one list, m_source, which a load empties and refills and
 * which a successful save changes directly, without a reload. Loads are numbered by
 * m_loadGeneration, and a reply is shown only if no newer load has begun. Until the list is
 * loaded, taps, drags and resizes are ignored. Coroutines that touch the page after a wait hold a
 * QPointer to it and check it first, since the page can be destroyed while a reply is on its way.
 */
#include "agenda/page/CalendarPage.h"

#include "agenda/AppointmentUseCases.h"
#include "agenda/calendar/CalendarView.h"
#include "agenda/calendar/MiniMonthCalendar.h"
#include "agenda/form/AppointmentEditorPage.h"
#include "agenda/form/AppointmentFormDialog.h"
#include "agenda/page/AgendasCard.h"
#include "agenda/page/AppointmentCalendarDataSource.h"
#include "agenda/page/AppointmentTile.h"
#include "agenda/page/SchedulingRules.h"
#include "frame/core/Clock.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using calendarlayout::TimeRegion;

namespace {

// Compared with the width of the page's body, not of the window. The test is strict: at 850 pixels
// the side column is still folded, at 851 it stays open.
constexpr int sideColumnThreshold = 850;
const QString calendarViewKey = QStringLiteral("calendarView");

// Callers drop the returned task: a QCoro task starts at once and runs on without being awaited,
// so storing a view never holds up the page. The storage is null when the constructor could not
// get it; the chosen view then lasts only as long as the page.
QCoro::Task<> storeIndex(LocalStorageService *storage, int index)
{
    if (storage)
        co_await storage->setInt(calendarViewKey, index);
}

} // namespace

// A view added here is restored on a later visit only if viewForStoredIndex also lets its index
// through; otherwise the page opens on the week.
const QList<CalendarViewKind> &CalendarPage::allowedViews()
{
    static const QList<CalendarViewKind> views = {CalendarViewKind::day, CalendarViewKind::week,
                                                  CalendarViewKind::workWeek, CalendarViewKind::month,
                                                  CalendarViewKind::schedule};
    return views;
}

// Shades the hours outside 7:00 to 12:00 and 13:00 to 20:00 every day, and the whole of Sunday,
// where the fourth region overlaps the other three. The list is built on the first call and shared
// afterwards.
const QList<TimeRegion> &CalendarPage::calendarTimeRegions()
{
    static const QList<TimeRegion> regions = [] {
        // Only the starting point of the recurring series; the rules below decide which days are
        // shaded. Each region begins and ends on this one date, hence the 23:59:59 ends: QTime has
        // no 24:00.
        const QDate anchor(1990, 11, 23);
        const QColor grey(158, 158, 158, 51); // grey at 20 %
        const QString daily = QStringLiteral("FREQ=DAILY;INTERVAL=1");
        return QList<TimeRegion>{
            {QDateTime(anchor, QTime(12, 0)), QDateTime(anchor, QTime(13, 0)), daily, QStringLiteral("Déjeuner"), grey, true},
            {QDateTime(anchor, QTime(0, 0)), QDateTime(anchor, QTime(7, 0)), daily, QString(), grey, true},
            {QDateTime(anchor, QTime(20, 0)), QDateTime(anchor, QTime(23, 59, 59)), daily, QString(), grey, true},
            {QDateTime(anchor, QTime(0, 0)), QDateTime(anchor, QTime(23, 59, 59)),
             QStringLiteral("FREQ=WEEKLY;BYDAY=SU;INTERVAL=1"), QStringLiteral("Week-end"), grey, true},
        };
    }();
    return regions;
}

// Turns the stored number into a view this page can open. -1 gives week and asks for it to be
// stored; 5 gives week too but leaves the stored number alone; 3 and 8 pass through.
CalendarPage::StoredView CalendarPage::viewForStoredIndex(int index)
{
    if (index < 0)
        return {CalendarViewKind::week, true};
    // The timeline views (4 to 7) are not drawn here, and anything above 8 is unknown.
    if ((index >= 4 && index <= 7) || index > 8)
        return {CalendarViewKind::week, false};
    // A plain cast, so the stored numbers are the enumerators' own values: renumbering
    // CalendarViewKind would change which view an already stored index opens.
    return {CalendarViewKind(index), false};
}

// The role is read first because it decides which widgets exist, and the controller gets its date
// and view before the CalendarView is built on it. No load is started here directly: loads come
// from the calendar's viewChanged signal, a retry, a picked practitioner or a picked day.
CalendarPage::CalendarPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarPage"));
    int stored = -1;
    bool readable = true;
    try {
        m_storage = &serviceLocator().get<LocalStorageService>();
        m_isSecretary = isSecretaryRole(m_storage->getString(QStringLiteral("role")));
        stored = m_storage->getInt(calendarViewKey);
    } catch (...) {
        // If any of the reads throws, the page still opens, on the week. The default StoredView
        // has storeWeek false, so an index that could not be read is not overwritten. A role that
        // could not be read leaves the page in its doctor form.
        readable = false;
    }
    m_practitioner = readSessionUser();
    const StoredView chosen = readable ? viewForStoredIndex(stored) : StoredView{};
    m_view = chosen.view;
    if (chosen.storeWeek)
        storeIndex(m_storage, int(CalendarViewKind::week));

    m_controller = new CalendarController(this);
    m_controller->setDisplayDate(appClock().today());
    // Controller and m_view start out equal. loadAndShow stores a view only when the two differ,
    // so a first load in the restored view writes nothing.
    m_controller->setView(m_view);
    m_source = new AppointmentCalendarDataSource(this);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("calendarBody"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sideStrip = new QWidget(body);
    m_sideStrip->setObjectName(QStringLiteral("sideColumnStrip"));
    m_sideStrip->setAttribute(Qt::WA_StyledBackground);
    m_sideStrip->setStyleSheet(QStringLiteral("#sideColumnStrip { background: white; border-right: 1px solid #E0E0E0; }"));
    auto *strip = new QVBoxLayout(m_sideStrip);
    strip->setContentsMargins(4, 8, 4, 8);
    m_sideToggle = new QToolButton(m_sideStrip);
    m_sideToggle->setObjectName(QStringLiteral("sideColumnToggle"));
    m_sideToggle->setCheckable(true);
    m_sideToggle->setAutoRaise(true);
    m_sideToggle->setCursor(Qt::PointingHandCursor);
    m_sideToggle->setIcon(theme::icon(theme::glyph::menu, theme::textSecondary, 22));
    m_sideToggle->setIconSize(QSize(22, 22));
    m_sideToggle->setFixedSize(36, 36);
    m_sideToggle->setToolTip(QStringLiteral("Praticien et agendas"));
    m_sideToggle->setAccessibleName(m_sideToggle->toolTip());
    connect(m_sideToggle, &QToolButton::toggled, this, [this] { updateSideColumn(); });
    strip->addWidget(m_sideToggle);
    strip->addStretch();
    row->addWidget(m_sideStrip);

    auto *sideColumn = new contentfit::ContentScrollArea(body);
    m_side = sideColumn;
    m_side->setObjectName(QStringLiteral("calendarSideColumn"));
    // A sixth of the body, but never narrower than what it holds: the small
    // month to its Sunday. The practitioners' names and e-mails end with "…"
    // rather than widen it over the calendar.
    sideColumn->setLeastWidth(250);
    m_side->setStyleSheet(QStringLiteral("#calendarSideColumn { background: white; border-right: 1px solid #E0E0E0; }"));
    // Created without a parent: the scroll area takes ownership in setWidget below.
    m_sideContent = new QWidget;
    m_sideContent->setObjectName(QStringLiteral("calendarSideContent"));
    m_sideContent->setStyleSheet(QStringLiteral("#calendarSideContent { background: white; }"));
    auto *side = new QVBoxLayout(m_sideContent);
    side->setContentsMargins(12, 16, 12, 16);
    side->setSpacing(16);
    // Just one of the two widgets is made. The other pointer stays null, so practitionerSelector()
    // is null for a doctor and findSlotButton() is null for a secretary.
    if (m_isSecretary) {
        m_selector = new PractitionerPicker([this](const std::optional<UserSummary> &user) { switchPractitioner(user); }, m_sideContent);
        m_selector->setObjectName(QStringLiteral("practitionerAgendaSelector"));
        side->addWidget(m_selector);
    } else {
        m_findSlot = new LoadingButton(QStringLiteral("Trouver un créneau"), [this] { return findSlot(); }, m_sideContent);
        m_findSlot->setObjectName(QStringLiteral("findSlotButton"));
        m_findSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        side->addWidget(m_findSlot);
    }
    m_mini = new MiniMonthCalendar(m_sideContent);
    side->addWidget(m_mini);
    connect(m_mini, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (date.isValid())
            jumpToDate(date);
    });
    // Needs the layout and m_mini in place, since the card is inserted right after the small
    // month. The stretch follows it, which keeps the card at the top with the rest.
    rebuildAgendasCard();
    side->addStretch();
    m_side->setWidget(m_sideContent);
    // Stretch 1 here against 5 for the calendar column makes the sixth: a body of 1800 pixels
    // gives 300. At 1200 the share would be 200, so the least width of 250 takes over.
    row->addWidget(m_side, 1);

    m_calendar = new CalendarView(m_controller, m_source, body);
    m_calendar->setAllowedViews(allowedViews());
    m_calendar->setTimeRegions(calendarTimeRegions());
    m_calendar->setTilePainter([this](QPainter &p, const QRectF &r, int index, const TileLook &look) {
        if (index >= 0 && index < m_source->count())
            appointmenttile::paint(p, r, m_source->at(index), look);
    });
    // The second line is the type's name, followed by the place when there is one: type
    // "Consultation" and place "Salle 2" give "Consultation · Salle 2".
    m_calendar->setScheduleText([this](int index) {
        const Appointment &a = m_source->at(index);
        QString second = a.appointmentType.name;
        if (!a.place.isEmpty())
            second += QStringLiteral(" · ") + a.place;
        return std::pair{appointmenttile::title(a), second};
    });
    auto *calendarColumn = new QWidget(body);
    calendarColumn->setObjectName(QStringLiteral("calendarColumn"));
    auto *column = new QVBoxLayout(calendarColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_isSecretary) {
        // Made visible from the start, because nobody has been picked yet. switchPractitioner
        // hides it on a choice and brings it back when the choice is cleared.
        m_choosePrompt = new QLabel(QStringLiteral("Choisissez un praticien pour afficher son agenda."), calendarColumn);
        m_choosePrompt->setObjectName(QStringLiteral("choosePractitionerPrompt"));
        m_choosePrompt->setTextFormat(Qt::PlainText);
        m_choosePrompt->setWordWrap(true);
        m_choosePrompt->setStyleSheet(QStringLiteral("#choosePractitionerPrompt { background: %1; color: %2;"
                                                     " border-bottom: 1px solid %3; padding: 10px 16px;"
                                                     " font-size: 14px; font-weight: 500; }")
                                          .arg(theme::primaryLight.name(), theme::primaryDark.name(), theme::divider.name()));
        column->addWidget(m_choosePrompt);
    }
    m_calendar->setParent(calendarColumn);
    column->addWidget(m_calendar, 1);
    row->addWidget(calendarColumn, 5);
    // Until the dates on screen are known, and when they could not be read,
    // this lies over the views: a period still loading or unread never passes
    // for a free one, and no slot of it can be taken.
    m_loadState = new RemoteView(nullptr,
                                 {QStringLiteral("Chargement des rendez-vous…"),
                                  QStringLiteral("Les rendez-vous n'ont pas pu être chargés")},
                                 m_calendar);
    m_loadState->setObjectName(QStringLiteral("calendarLoadState"));
    m_loadState->setAttribute(Qt::WA_StyledBackground);
    m_loadState->setStyleSheet(QStringLiteral("#calendarLoadState { background: white; }"));
    m_loadState->errorView()->setObjectName(QStringLiteral("calendarLoadError"));
    m_loadState->hide();
    // Asks for the dates on screen at the moment of the click, which need not be the ones whose
    // load failed.
    connect(m_loadState, &RemoteView::retryRequested, this,
            [this] { reloadForVisibleDates(m_calendar->visibleDates()); });
    m_calendar->setCover(m_loadState);

    connect(m_calendar, &CalendarView::viewChanged, this, [this](QList<QDate> dates) { reloadForVisibleDates(dates); });
    connect(m_calendar, &CalendarView::tapped, this, [this](QDateTime at) { createAtTappedTime(at); });
    connect(m_calendar, &CalendarView::itemTapped, this, [this](int index) {
        if (index >= 0 && index < m_source->count())
            openAppointmentEditor(m_source->at(index), true);
    });
    connect(m_calendar, &CalendarView::itemDoubleTapped, this, &CalendarPage::openPatient);
    connect(m_calendar, &CalendarView::dragEnded, this, [this](int index, QDateTime at) { moveAppointment(index, at); });
    connect(m_calendar, &CalendarView::resizeEnded, this,
            [this](int index, QDateTime start, QDateTime end) { resizeAppointment(index, start, end); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new PageFrame(MessageCatalogue::calendar(), body, this);
    layout->addWidget(m_frame);
    updateSideColumn();
}

// Defined here, where the member types are complete; the header only forward-declares them.
CalendarPage::~CalendarPage() = default;

// Not inline like the other getters: converting the QPointer to a plain pointer needs the full
// AgendasCard type, which the header does not have. sideColumn() is here for a like reason, the
// conversion from QScrollArea to QWidget.
AgendasCard *CalendarPage::agendasCard() const
{
    return m_agendas;
}

LoadErrorView *CalendarPage::loadError() const
{
    return m_loadState->errorView();
}

QWidget *CalendarPage::sideColumn() const
{
    return m_side;
}

void CalendarPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateSideColumn();
}

void CalendarPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateSideColumn();
}

// Runs on every resize, on show and on each press of the toggle. Before the frame has laid out its
// body, the body's width can be 0, and the page's own width stands in for it.
void CalendarPage::updateSideColumn()
{
    // The body is as wide as the page's frame minus whatever the frame puts beside it.
    const int bodyWidth = m_frame && m_frame->body() && m_frame->body()->width() > 0 ? m_frame->body()->width() : width();
    const bool wide = bodyWidth > sideColumnThreshold;
    m_sideStrip->setVisible(!wide);
    // The toggle keeps its state while the body is wide and the strip hidden. A column unfolded at
    // 800 pixels is therefore still unfolded after the window has been widened and narrowed again.
    m_side->setVisible(wide || m_sideToggle->isChecked());
}

// The card receives its practitioner's id when it is built, so a change of practitioner replaces
// the whole card. The constructor calls this too, when there is no former card.
void CalendarPage::rebuildAgendasCard()
{
    auto *side = static_cast<QVBoxLayout *>(m_sideContent->layout());
    int at = side->indexOf(m_mini) + 1;
    if (m_agendas) {
        // The place is looked up before the removal: afterwards indexOf would give -1, and
        // insertWidget would put the new card at the end, below the stretch.
        at = side->indexOf(m_agendas);
        side->removeWidget(m_agendas);
        m_agendas->deleteLater();
    }
    m_agendas = new AgendasCard(m_practitioner.userId, m_sideContent);
    side->insertWidget(at, m_agendas);
}

// Asks for one day more on either side of the dates: 10 to 16 June becomes 9 June 0:00 to 17 June
// 0:00, and the upper bound is what takes in the whole of the 16th. Only the first and last dates
// are read, so the list must be in ascending order. An empty list leaves both bounds as the query
// has them by default.
QCoro::Task<ApiResult<Appointments>> CalendarPage::loadAppointments(QList<QDate> dates)
{
    AppointmentIntervalQuery query;
    if (!dates.isEmpty()) {
        query.dateMin = QDateTime(dates.first().addDays(-1), QTime(0, 0));
        query.dateMax = QDateTime(dates.last().addDays(1), QTime(0, 0));
    }
    query.practitionerId = m_practitioner.userId;
    return serviceLocator().get<GetAppointmentsInInterval>().call(std::move(query));
}

// The one path by which the list is loaded. It empties and covers the calendar, waits, then either
// drops the reply, shows the failure or fills the list. `storeView` says whether a changed view is
// to be remembered once the load has succeeded.
QCoro::Task<> CalendarPage::loadAndShow(QList<QDate> dates, bool storeView)
{
    QPointer<CalendarPage> self(this);
    // Only the latest load lands: an older week's or another practitioner's
    // reply that arrives after it is dropped.
    const quint64 generation = ++m_loadGeneration;
    // Noted before the wait, so the view stored later is the one these dates were asked for.
    const CalendarViewKind requested = m_controller->view();
    // What is on screen belongs to the former dates or practitioner: it goes
    // now, not when the new reply comes.
    m_source->reset({});
    m_loadState->showLoading();
    m_calendar->setCover(m_loadState);
    ApiResult<Appointments> result;
    std::exception_ptr error;
    try {
        result = co_await loadAppointments(std::move(dates));
    } catch (...) {
        // Kept rather than handled here, so that the two checks below come first: an error from an
        // outdated load must not be shown over a newer one.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // Say load 7 is waiting when load 8 starts: the reply to 7 finds the counter at 8 and ends
    // here. It leaves the list and the cover alone, because they now belong to load 8.
    if (generation != m_loadGeneration) {
        Q_EMIT loadSettled(false);
        co_return;
    }
    // Three cases count as failure: an exception, a refusal, and a success that carries no data.
    // The last may bring no message, hence the fallback text below.
    if (error || !result.succeeded || !result.data) {
        // A week that could not be read must not pass for a free one: the
        // failure covers the calendar until a load succeeds.
        QString why = error ? errorText(error) : result.joinedMessages();
        if (why.trimmed().isEmpty())
            why = QStringLiteral("Le serveur n'a pas envoyé les rendez-vous de ces dates.");
        m_loadState->showFailed(why);
        Q_EMIT loadSettled(false);
        co_return;
    }
    // Reached only after a successful load, so a view whose dates could not be read is not
    // remembered. A view equal to m_view is not written again.
    if (storeView && requested != m_view) {
        m_view = requested;
        storeIndex(m_storage, int(m_view));
    }
    // The list is filled before the cover goes and before the signal, so whoever listens to
    // loadSettled(true) finds the new appointments in place.
    m_source->reset(*result.data);
    m_loadState->showLoaded();
    m_calendar->setCover(nullptr);
    Q_EMIT loadSettled(true);
}

QCoro::Task<> CalendarPage::reloadForVisibleDates(QList<QDate> dates)
{
    return loadAndShow(std::move(dates), true);
}

// Without a choice the page returns to the session's own user. m_practitioner must be set first,
// since both the new card and the query read it. The view has not changed, so it is not stored.
QCoro::Task<> CalendarPage::switchPractitioner(std::optional<UserSummary> chosen)
{
    m_practitioner = chosen ? *chosen : readSessionUser();
    m_practitionerChosen = chosen.has_value();
    if (m_choosePrompt)
        m_choosePrompt->setVisible(!m_practitionerChosen);
    rebuildAgendasCard();
    return loadAndShow(m_calendar->visibleDates(), false);
}

void CalendarPage::jumpToDate(QDate date)
{
    // The counter shows whether setDisplayDate already led to a load. If the calendar reports new
    // dates during that call, the reload starts at once and raises the counter, say from 4 to 5,
    // and a second request is spared. If it is still 4, the day was already on screen and its
    // dates are loaded afresh.
    const quint64 before = m_loadGeneration;
    m_controller->setDisplayDate(date);
    // The calendar reports the new dates itself when they changed; otherwise
    // the dates on screen are asked for again.
    if (m_loadGeneration == before)
        loadAndShow(m_calendar->visibleDates(), false);
}

// Opens the form on a new appointment for the practitioner on screen. The times come from
// scheduling::tapped, which is given the loaded list along with the tapped time, so the start need
// not be the exact point tapped.
void CalendarPage::createAtTappedTime(std::optional<QDateTime> at)
{
    // A period whose appointments are not known offers no free slot.
    if (!at || !at->isValid() || !m_loadState->isLoaded())
        return;
    const scheduling::Times times = scheduling::tapped(m_source->appointments(), m_practitioner.userId, *at);
    Appointment a = Appointment::blank();
    a.startDate = times.start;
    a.endDate = times.end;
    a.appointmentTypeId = 1;
    a.patientFullName = QString();
    a.practitionerId = m_practitioner.userId;
    openAppointmentEditor(a, false);
}

// Opens the same form as a tap on the calendar but leaves the times as blank() gives them. It does
// not read the loaded list, so it also works while the calendar is covered.
QCoro::Task<> CalendarPage::findSlot()
{
    Appointment a = Appointment::blank();
    a.appointmentTypeId = 1;
    a.practitionerId = m_practitioner.userId;
    co_await openAppointmentEditor(a, false);
}

// Chooses what the form's buttons do, then how the form is shown. The actions hold a QPointer
// because the form may call them after the page has gone; a save then answers false.
QCoro::Task<> CalendarPage::openAppointmentEditor(Appointment appointment, bool existing)
{
    QPointer<CalendarPage> self(this);
    AppointmentFormActions actions;
    // Both conditions are needed: an appointment flagged as existing but without a positive id is
    // saved as a new one, and the form is given no remove action.
    if (existing && appointment.id > 0) {
        // The captured pointer is read before the wait and not after it. Captures live in the
        // lambda object, not in the coroutine's frame, so they may be gone by the time it resumes.
        actions.save = [self](Appointment a) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->saveAppointmentChanges(std::move(a));
        };
        actions.remove = [self](Appointment a) -> QCoro::Task<> {
            if (self)
                co_await self->removeAppointment(std::move(a));
        };
    } else {
        actions.save = [self](Appointment a) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->saveNewAppointment(std::move(a));
        };
    }
    // The form edits its own copy: cancelling leaves the list as it was.
    actions.cancel = [] {};
    // Measures the whole window, unlike the side column, which goes by the body's width.
    if (window()->width() >= theme::wideLayoutWidth) {
        co_await AppointmentFormDialog::openDialog(std::move(appointment), std::move(actions), m_practitioner, this);
        co_return;
    }
    // A copy, so that the function below depends neither on this page nor on a practitioner picked
    // later.
    const UserSummary practitioner = m_practitioner;
    openFullPage([appointment, actions, practitioner] {
        return new AppointmentEditorPage(appointment, actions, practitioner);
    }, m_calendar);
}

// Returns true only when the back-end has given an id. The appointment joins the list with that
// id, which is what lets a later edit or removal take the path for existing appointments.
QCoro::Task<bool> CalendarPage::saveNewAppointment(Appointment appointment)
{
    QPointer<CalendarPage> self(this);
    QCoro::Task<ApiResult<qint64>> creating = appointmentcreation::create(appointment);
    const ApiResult<qint64> result = co_await std::move(creating);
    if (!self)
        co_return false;
    if (result.succeeded && result.data) {
        m_source->append(appointment.withId(*result.data));
        // One found on the back-end rather than sent again says so.
        if (!result.messages.isEmpty())
            showToast(this, NotificationVelmorType::success, QStringLiteral("Rendez-vous enregistré"),
                      result.joinedMessages());
        co_return true;
    }
    // An unanswered request gets a title of its own, because the booking may have been made all
    // the same. value(0) gives an empty text when there is no message, where at(0) would be out of
    // range.
    showToast(this, NotificationVelmorType::error,
              result.unanswered ? appointmentcreation::wording().uncertainTitle
                                : QStringLiteral("Erreur lors de la création du rendez-vous"),
              result.messages.value(0));
    co_return false;
}

// The list changes only once the back-end has accepted. The old entry is then removed by id and
// the new one appended, so an index taken before the save may point to another appointment
// afterwards.
QCoro::Task<bool> CalendarPage::saveAppointmentChanges(Appointment appointment)
{
    if (appointment.id <= 0)
        co_return false;
    QPointer<CalendarPage> self(this);
    UpdateAppointmentParams params{appointment};
    const ApiResult<bool> result = co_await serviceLocator().get<UpdateAppointment>().call(std::move(params));
    if (!self)
        co_return false;
    if (result.succeeded) {
        m_source->removeId(appointment.id);
        m_source->append(appointment);
        co_return true;
    }
    showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la mise à jour du rendez-vous"),
              result.messages.value(0));
    co_return false;
}

// Deletes on the back-end first: on a failure the appointment stays in the list and only a message
// appears.
QCoro::Task<> CalendarPage::removeAppointment(Appointment appointment)
{
    if (appointment.id <= 0)
        co_return;
    QPointer<CalendarPage> self(this);
    DeleteAppointmentParams params{appointment.id};
    const ApiResult<bool> result = co_await serviceLocator().get<DeleteAppointment>().call(params);
    if (!self)
        co_return;
    if (result.succeeded) {
        m_source->removeId(appointment.id);
        co_return;
    }
    showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la suppression du rendez-vous"),
              result.messages.value(0));
}

QCoro::Task<> CalendarPage::moveAppointment(int index, QDateTime dropTime)
{
    if (!m_loadState->isLoaded() || index < 0 || index >= m_source->count())
        co_return;
    // Copied at once, because the index holds only for the list as it is now. This copy is also
    // what saveMoved puts back if the change is refused.
    const Appointment before = m_source->at(index);
    // The drop time is a wish: the times saved are those scheduling::moved works out from it and
    // the loaded list.
    const scheduling::Times times = scheduling::moved(m_source->appointments(), m_practitioner.userId, before, dropTime);
    Appointment after = before;
    after.startDate = times.start;
    after.endDate = times.end;
    co_await saveMoved(before, after);
}

// Works as moveAppointment does, but both ends may change, so the new start and end are handed
// over together.
QCoro::Task<> CalendarPage::resizeAppointment(int index, QDateTime newStart, QDateTime newEnd)
{
    if (!m_loadState->isLoaded() || index < 0 || index >= m_source->count())
        co_return;
    const Appointment before = m_source->at(index);
    const scheduling::Times times =
        scheduling::resized(m_source->appointments(), m_practitioner.userId, before, newStart, newEnd);
    Appointment after = before;
    after.startDate = times.start;
    after.endDate = times.end;
    co_await saveMoved(before, after);
}

// Unlike the form's saves, this shows the change before the back-end has agreed and undoes it on a
// refusal. `before` and `after` must be the same appointment: the callers copy one into the other
// and alter only the dates. Both are taken by value, so they outlast the wait.
QCoro::Task<bool> CalendarPage::saveMoved(Appointment before, Appointment after)
{
    QPointer<CalendarPage> self(this);
    // The tile stays where it was dropped while the back-end answers.
    m_source->replaceInPlace(after);
    UpdateAppointmentParams params{after};
    const ApiResult<bool> result = co_await serviceLocator().get<UpdateAppointment>().call(std::move(params));
    if (!self)
        co_return false;
    if (result.succeeded) {
        m_source->removeId(after.id);
        m_source->append(after);
        co_return true;
    }
    // Refused: the tile goes back to where the back-end still has it.
    m_source->replaceInPlace(before);
    showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la mise à jour du rendez-vous"),
              result.messages.value(0));
    co_return false;
}

// An appointment without a positive patient id has no patient page, so a double tap on it does
// nothing. Patient 12 leads to /patient/12/details.
void CalendarPage::openPatient(int index)
{
    if (index < 0 || index >= m_source->count())
        return;
    const qint64 patientId = m_source->at(index).patientId;
    if (patientId > 0)
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
}

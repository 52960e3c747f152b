#pragma once

#include "agenda/Appointment.h"
#include "agenda/AppointmentCreation.h"
#include "agenda/calendar/CalendarController.h"
#include "agenda/calendar/CalendarLayout.h"
#include "agenda/form/AppointmentForm.h"
#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AgendasCard;
class AppointmentCalendarDataSource;
class CalendarView;
class LoadErrorView;
class LoadingButton;
class MiniMonthCalendar;
class PageFrame;
class PractitionerPicker;
class QLabel;
class QScrollArea;
class RemoteView;
class QToolButton;

// "/appointment": the agenda of one practitioner. The side column (wide
// bodies only) holds "Trouver un créneau" for a doctor or the practitioner
// selector for a secretary, the small month and the practitioner's types;
// the calendar shows the appointments of the dates on screen and turns taps,
// drags and resizes into bookings, moves and new lengths.
class CalendarPage : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarPage(QWidget *parent = nullptr);
    ~CalendarPage() override;

    static const QList<CalendarViewKind> &allowedViews();
    static const QList<calendarlayout::TimeRegion> &calendarTimeRegions();
    // The view of a stored index, and whether week must be stored in its place.
    struct StoredView
    {
        CalendarViewKind view = CalendarViewKind::week;
        bool storeWeek = false;
    };
    static StoredView viewForStoredIndex(int index);

    CalendarView *calendar() const { return m_calendar; }
    AppointmentCalendarDataSource *dataSource() const { return m_source; }
    CalendarController *controller() const { return m_controller; }
    CalendarViewKind view() const { return m_view; }
    const UserSummary &selectedPractitioner() const { return m_practitioner; }
    bool isSecretary() const { return m_isSecretary; }
    QWidget *sideColumn() const;
    LoadingButton *findSlotButton() const { return m_findSlot; }
    PractitionerPicker *practitionerSelector() const { return m_selector; }
    MiniMonthCalendar *miniMonth() const { return m_mini; }
    AgendasCard *agendasCard() const;
    // Over the calendar while the dates on screen are on their way or could not be loaded.
    RemoteView *loadState() const { return m_loadState; }
    LoadErrorView *loadError() const;

    // The page's operations, as the calendar and the side column call them.
    QCoro::Task<> reloadForVisibleDates(QList<QDate> dates);
    QCoro::Task<> switchPractitioner(std::optional<UserSummary> chosen);
    void jumpToDate(QDate date);
    void createAtTappedTime(std::optional<QDateTime> at);
    QCoro::Task<> moveAppointment(int index, QDateTime dropTime);
    QCoro::Task<> resizeAppointment(int index, QDateTime newStart, QDateTime newEnd);
    QCoro::Task<> openAppointmentEditor(Appointment appointment, bool existing);
    QCoro::Task<bool> saveNewAppointment(Appointment appointment);
    QCoro::Task<bool> saveAppointmentChanges(Appointment appointment);
    QCoro::Task<> removeAppointment(Appointment appointment);

Q_SIGNALS:
    // A load's reply arrived; `applied` is false when it was dropped or failed.
    void loadSettled(bool applied);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<ApiResult<Appointments>> loadAppointments(QList<QDate> dates);
    // Loads the dates on screen and, when this is still the latest load, shows them.
    QCoro::Task<> loadAndShow(QList<QDate> dates, bool storeView);
    QCoro::Task<> findSlot();
    void updateSideColumn();
    void rebuildAgendasCard();
    void openPatient(int index);
    QCoro::Task<bool> saveMoved(Appointment before, Appointment after);

    LocalStorageService *m_storage = nullptr;
    bool m_isSecretary = false;
    UserSummary m_practitioner;
    CalendarViewKind m_view = CalendarViewKind::week;
    quint64 m_loadGeneration = 0;
    CalendarController *m_controller;
    AppointmentCalendarDataSource *m_source;
    PageFrame *m_frame = nullptr;
    QScrollArea *m_side = nullptr;
    QWidget *m_sideContent = nullptr;
    // In a narrow body the side column is folded away; this button beside
    // the calendar unfolds it and folds it again.
    QWidget *m_sideStrip = nullptr;
    QToolButton *m_sideToggle = nullptr;
    LoadingButton *m_findSlot = nullptr;
    PractitionerPicker *m_selector = nullptr;
    // A secretary's own agenda holds nothing; she is shown it only until she
    // picks a practitioner, and told so.
    bool m_practitionerChosen = false;
    QLabel *m_choosePrompt = nullptr;
    MiniMonthCalendar *m_mini = nullptr;
    QPointer<AgendasCard> m_agendas;
    CalendarView *m_calendar = nullptr;
    RemoteView *m_loadState = nullptr;
};

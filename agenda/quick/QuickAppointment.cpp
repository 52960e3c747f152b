/*
 * Books an appointment for a patient already known, without going through the calendar. Both entry
 * points make a prefilled appointment with build() and hand it to open(), which shows the form and
 * supplies its save action. Nothing is created until that action runs; its result tells the form
 * whether the creation went through. The outcome is reported by toasts on the widget the booking
 * started from, as long as that widget still exists.
 */
#include "agenda/quick/QuickAppointment.h"

#include "agenda/AppointmentCreation.h"
#include "agenda/AppointmentUseCases.h"
#include "agenda/form/AppointmentFormDialog.h"
#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"

#include <QPointer>
#include <QWidget>

namespace quickappointment {

Appointment build(qint64 patientId, const QString &patientFullName)
{
    Appointment a;
    a.id = 0;
    a.startDate = appClock().now();
    // The length is set here; the 30 in the type below does not change the end.
    a.endDate = a.startDate.addSecs(20 * 60);
    a.patientId = patientId;
    a.patientFullName = patientFullName;
    a.appointmentTypeId = 1;
    a.appointmentType = {1, QStringLiteral("Consultation"), 30, false, QStringLiteral("#0077C2")};
    a.place = QStringLiteral("Cabinet");
    a.isAllDay = false;
    a.status = StatusAppointment::confirmed;
    int userId = -1;
    try {
        userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    } catch (...) {
    }
    // When the stored id cannot be read, the field holds -1 rather than being empty.
    a.practitionerId = userId;
    return a;
}

QCoro::Task<> open(Appointment appointment, QWidget *context, QString failureTitle)
{
    QPointer<QWidget> where(context);
    AppointmentFormActions actions;
    // The creation is awaited, and the widget may be destroyed meanwhile: the QPointer then reads
    // null and the toast is skipped. The captures live in the closure, not in the coroutine's
    // frame, so the closure must outlive a running save.
    actions.save = [where, failureTitle](Appointment a) -> QCoro::Task<bool> {
        QCoro::Task<ApiResult<qint64>> creating = appointmentcreation::create(std::move(a));
        const ApiResult<qint64> result = co_await std::move(creating);
        if (result.succeeded) {
            if (!result.messages.isEmpty() && where)
                showToast(where, NotificationVelmorType::success, QStringLiteral("Rendez-vous enregistré"),
                          result.joinedMessages());
            co_return true;
        }
        // An unanswered request may still have been carried out, so it gets the title for an
        // uncertain outcome instead of the one for a failure.
        if (where)
            showToast(where, NotificationVelmorType::error,
                      result.unanswered ? appointmentcreation::wording().uncertainTitle : failureTitle,
                      result.joinedMessages());
        co_return false;
    };
    actions.cancel = [] {};
    // Nothing has suspended before this point, so the raw pointer is as valid as it was at the
    // call.
    co_await AppointmentFormDialog::openDialog(std::move(appointment), std::move(actions), std::nullopt, context);
}

} // namespace quickappointment

void openQuickAppointmentFromPatientRow(QWidget *context, qint64 patientId, const QString &lastName,
                                        const QString &firstName)
{
    quickappointment::open(quickappointment::build(patientId, lastName + QLatin1Char(' ') + firstName), context,
                           MessageCatalogue::errorWhenCreatingAppointment());
}

void takeAppointmentFromRecord(QWidget *context)
{
    // Built at the tap: the record may have been on screen for hours.
    const PatientRecordState &record = RootStates::get<PatientRecordState>();
    const Patient &patient = record.patient;
    // The id the record was opened with wins over the one in the patient data.
    const qint64 id = record.patientId.value_or(patient.id);
    quickappointment::open(quickappointment::build(id, patient.firstName + QLatin1Char(' ') + patient.lastName), context,
                           QStringLiteral("Erreur lors de la création du rendez-vous"));
}

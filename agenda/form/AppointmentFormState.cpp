/*
 * Holds the appointment being edited and applies the form's rules to it. The setters change the
 * start, the type or the duration and then recompute the end, so the end follows from the other
 * two after an edit. The type list goes through typesRequested() and typesArrived(), which keep
 * the loaded flag and the failure text in step. prepareSave() comes last: it refuses an
 * appointment without a patient and writes the description.
 */
#include "agenda/form/AppointmentFormState.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// "dd/MM/yyyy" that exists, four-digit year.
std::optional<QDate> parseDate(const QString &text)
{
    // One-digit days and months pass too: "5/3/2024" is 5 March 2024. The captures are day, month,
    // year, so they are handed to QDate in reverse.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets "31/02/2024" through; this check turns it down.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "HH:mm", hours to 23 and minutes to 59.
std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt();
    // "9:05" is accepted and "24:00" is not; "9:5" has already failed the pattern, which wants two
    // digits for the minutes.
    if (h > 23 || min > 59)
        return std::nullopt;
    return QTime(h, min);
}

} // namespace

AppointmentFormState::AppointmentFormState(Appointment a, std::optional<UserSummary> p, bool secretary)
    : appointment(std::move(a)), practitioner(std::move(p)), viewerIsSecretary(secretary)
{
    // The selector shows the appointment's real length, so that what is saved
    // is the start plus what the user sees.
    duration = int(appointment.startDate.secsTo(appointment.endDate) / 60);
    // An end equal to or before the start gives no usable length, so the type's duration is taken,
    // or 30 minutes if it has none.
    if (duration <= 0)
        duration = appointment.appointmentType.duration > 0 ? appointment.appointmentType.duration : 30;
}

QString AppointmentFormState::title() const
{
    const QString prefix = appointment.description.isEmpty() ? QString() : appointment.description + QStringLiteral(" -");
    if (viewerIsSecretary && practitioner && !isSecretaryRole(practitioner->role))
        return prefix + QStringLiteral(" Rendez-vous pour Dr ") + practitioner->shownName();
    return prefix + QStringLiteral(" Rendez-vous");
}

bool AppointmentFormState::showsPractitionerPicker() const
{
    // An id of 0 or less counts as a new appointment. The picker is for a secretary who has no
    // practitioner yet, or whose given user is a secretary too.
    return appointment.id <= 0 && viewerIsSecretary && (!practitioner || isSecretaryRole(practitioner->role));
}

// Falls back to the built-in list when there are no types, so callers get a type in every case as
// long as that list is not empty.
AppointmentType AppointmentFormState::selectedType() const
{
    for (const AppointmentType &t : types)
        if (t.id == appointment.appointmentTypeId)
            return t;
    return types.isEmpty() ? defaultAppointmentTypes().first() : types.first();
}

void AppointmentFormState::typesArrived(const ApiResult<AppointmentTypes> &result)
{
    // A request that could not even be made (no practitioner) says why, over
    // the built-in types.
    const bool unasked = !result.succeeded && result.statusCode == 500 && !appointment.practitionerId;
    // On a failure the list in types is left as it was, so selectedType() still has something to
    // return.
    if (!result.succeeded && !unasked) {
        typesFailure = result.joinedMessages().trimmed();
        if (typesFailure.isEmpty())
            typesFailure = QStringLiteral("Le serveur n'a pas répondu.");
        typesLoaded = false;
        return;
    }
    // The unasked case takes the second branch as well, because its result did not succeed.
    if (result.succeeded && result.data && !result.data->isEmpty())
        types = *result.data;
    else
        types = defaultAppointmentTypes();
    if (unasked)
        errorText = QStringLiteral("Erreur\u00a0: ") + result.messages.value(0);
    typesFailure.clear();
    typesLoaded = true;
}

void AppointmentFormState::typesRequested()
{
    // Clearing both makes typesFailed() false, so a retry counts as waiting and not as failed.
    typesFailure.clear();
    typesLoaded = false;
}

void AppointmentFormState::chooseType(const AppointmentType &type)
{
    appointment.appointmentType = type;
    // selectedType() searches by this id, so it has to change together with the type itself.
    appointment.appointmentTypeId = type.id;
    // Replaces a duration set earlier: a 45-minute type on a 10:00 start ends at 10:45.
    duration = type.duration;
    recomputeEnd();
}

void AppointmentFormState::setDuration(int minutes)
{
    duration = minutes;
    recomputeEnd();
}

bool AppointmentFormState::setDateText(const QString &text)
{
    const auto date = parseDate(text);
    if (!date)
        return false;
    // The time of day is kept, and the end moves along with the start.
    appointment.startDate.setDate(*date);
    recomputeEnd();
    return true;
}

bool AppointmentFormState::setTimeText(const QString &text)
{
    const auto time = parseTime(text);
    if (!time)
        return false;
    const QTime old = appointment.startDate.time();
    // The text carries hours and minutes only, so the seconds and milliseconds of the former start
    // are kept.
    appointment.startDate.setTime(QTime(time->hour(), time->minute(), old.second(), old.msec()));
    recomputeEnd();
    return true;
}

void AppointmentFormState::choosePatient(qint64 id, const QString &fullName)
{
    errorText.clear();
    appointment.patientId = id;
    appointment.patientFullName = fullName;
}

void AppointmentFormState::patientTextEdited(const QString &text)
{
    errorText.clear();
    // Text equal to the chosen name keeps the choice. Once the id is 0, typing the name back does
    // not restore it; choosePatient() has to run again.
    if (appointment.patientId != 0 && text != appointment.patientFullName.value_or(QString()))
        appointment.patientId = 0;
}

void AppointmentFormState::choosePractitioner(std::optional<qint64> userId)
{
    appointment.practitionerId = userId;
}

bool AppointmentFormState::prepareSave()
{
    errorText.clear();
    if (appointment.patientId == 0) {
        errorText = patientRequired;
        return false;
    }
    // Overwrites whatever description the appointment had, so the type and patient must be settled
    // before this call.
    appointment.description = selectedType().name + QStringLiteral(" - ") + appointment.patientFullName.value_or(QString());
    return true;
}

void AppointmentFormState::recomputeEnd()
{
    // The duration is widened to 64 bits before the minutes become seconds: 30 gives 1800.
    appointment.endDate = appointment.startDate.addSecs(qint64(duration) * 60);
}

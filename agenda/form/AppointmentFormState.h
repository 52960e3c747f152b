#pragma once

#include "agenda/Appointment.h"
#include "frame/net/ApiResult.h"
#include "frame/storage/LocalStorageService.h"

#include <QString>

#include <optional>

// The rules of the appointment form, without widgets. The form edits its own
// copy of the appointment; the caller's record changes only through the save.
class AppointmentFormState
{
public:
    AppointmentFormState(Appointment appointment, std::optional<UserSummary> practitioner, bool viewerIsSecretary);

    Appointment appointment;
    const std::optional<UserSummary> practitioner;
    const bool viewerIsSecretary;
    AppointmentTypes types = defaultAppointmentTypes();
    bool typesLoaded = false;
    // Why the practice's types could not be read; empty while they are on
    // their way or once they came. The built-in types are not put in their
    // place: they would pass for the practice's.
    QString typesFailure;
    bool typesFailed() const { return !typesLoaded && !typesFailure.isEmpty(); }
    QString errorText;
    int duration = 0; // minutes, as the duration selector shows them

    // " Rendez-vous", "<description> - Rendez-vous", " Rendez-vous pour dr <name>".
    QString title() const;
    bool showsPractitionerPicker() const;
    // The type of the list with the appointment's type id, else the first.
    AppointmentType selectedType() const;

    // What the type request answered; an empty list gives the built-in types,
    // a failure leaves the types unread (typesFailure says why).
    void typesArrived(const ApiResult<AppointmentTypes> &result);

    // The types are asked for again.
    void typesRequested();
    void chooseType(const AppointmentType &type);
    void setDuration(int minutes);
    // A date or time that does not exist changes nothing (the field says so).
    bool setDateText(const QString &text);
    bool setTimeText(const QString &text);
    void choosePatient(qint64 id, const QString &fullName);
    // The patient text was edited after a choice: the choice no longer holds.
    void patientTextEdited(const QString &text);
    void choosePractitioner(std::optional<qint64> userId);

    // Checks the patient and fills the description; false with the error text set.
    bool prepareSave();

    static inline const QString patientRequired = QStringLiteral("Le patient est obligatoire");

private:
    void recomputeEnd();
};

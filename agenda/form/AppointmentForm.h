#pragma once

#include "agenda/form/AppointmentFormState.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppDropdown;
class AutocompleteField;
class BusyIndicator;
class CancelEntryButton;
class DurationDropdown;
class FormButton;
class LabeledTextField;
class LoadingButton;
class PractitionerPicker;
class QCheckBox;
class QLabel;
class RemoteView;

// What the caller of the appointment form gives it. The save is awaited: the
// form closes only when it reports that the back-end took the appointment,
// and stays open with what was typed otherwise.
struct AppointmentFormActions
{
    std::function<QCoro::Task<bool>(Appointment)> save;
    std::function<void()> cancel;
    std::function<QCoro::Task<>(Appointment)> remove; // absent: no "Supprimer"
};

// The fields and buttons of the appointment, shared by the dialog and the
// full page: practitioner (a secretary booking), patient, type, date, time,
// duration, all day, place, notes, the error line, and the actions.
class AppointmentForm : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Dialog, Page };

    AppointmentForm(Appointment appointment, AppointmentFormActions actions, std::optional<UserSummary> practitioner,
                    Layout layout, bool showAllDay, QWidget *parent = nullptr);

    const AppointmentFormState &state() const { return m_state; }
    QWidget *titleRow() const { return m_titleRow; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_error; }
    AutocompleteField *patientField() const { return m_patient; }
    AppDropdown *typeDropdown() const { return m_type; }
    // The type field, or the practice's types on their way or failed.
    RemoteView *typesView() const { return m_typesView; }
    LabeledTextField *dateField() const { return m_date; }
    LabeledTextField *timeField() const { return m_time; }
    DurationDropdown *durationDropdown() const { return m_duration; }
    QCheckBox *allDayBox() const { return m_allDay; }
    LabeledTextField *placeField() const { return m_place; }
    LabeledTextField *notesField() const { return m_notes; }
    PractitionerPicker *practitionerPicker() const { return m_picker; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    FormButton *deleteButton() const { return m_delete; }
    // The dialog's row of buttons, which the dialog keeps below its scrolled
    // fields so that they stay in sight however tall the form; none on a page.
    QWidget *actionRow() const { return m_actionRow; }

    // The user abandons the form (Esc, the window's close button): asks first.
    void requestCancel();

Q_SIGNALS:
    // The form is done: saved, cancelled or deleted.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadTypes();
    QCoro::Task<> save();
    QCoro::Task<> askDelete();
    void refresh();
    void refreshTypes();

    AppointmentFormState m_state;
    // What the form's state held when it showed what it was opened with (or
    // once the types it fills in came): the practitioner chosen, which is no
    // field, counts from there.
    Appointment m_opened;
    AppointmentFormActions m_actions;
    QWidget *m_titleRow = nullptr;
    BusyIndicator *m_busy = nullptr;
    QLabel *m_title = nullptr;
    RemoteView *m_typesView = nullptr;
    PractitionerPicker *m_picker = nullptr;
    AutocompleteField *m_patient = nullptr;
    AppDropdown *m_type = nullptr;
    LabeledTextField *m_date = nullptr;
    LabeledTextField *m_time = nullptr;
    DurationDropdown *m_duration = nullptr;
    QCheckBox *m_allDay = nullptr;
    LabeledTextField *m_place = nullptr;
    LabeledTextField *m_notes = nullptr;
    QLabel *m_error = nullptr;
    LoadingButton *m_save = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    FormButton *m_delete = nullptr;
    QWidget *m_actionRow = nullptr;
    bool m_loadStarted = false;
    bool m_deleting = false;
};

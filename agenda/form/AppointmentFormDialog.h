#pragma once

#include "agenda/form/AppointmentForm.h"

#include <QCoro/QCoroTask>
#include <QDialog>

// The appointment form as a modal dialog, 70 % of the window wide and high.
// A click beside it does nothing; Esc and the close button ask before
// dropping what was typed.
class AppointmentFormDialog : public QDialog
{
    Q_OBJECT

public:
    AppointmentFormDialog(Appointment appointment, AppointmentFormActions actions,
                          std::optional<UserSummary> practitioner, QWidget *context);

    AppointmentForm *form() const { return m_form; }

    // Opens a dialog over the window of `context` and completes when it closed.
    static QCoro::Task<> openDialog(Appointment appointment, AppointmentFormActions actions,
                              std::optional<UserSummary> practitioner, QWidget *context);

    // The dialog on screen, or nullptr (tests read it).
    static AppointmentFormDialog *current();

public Q_SLOTS:
    void reject() override;

private:
    AppointmentForm *m_form;
};

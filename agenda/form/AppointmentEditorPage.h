#pragma once

#include "agenda/form/AppointmentForm.h"

// The appointment form as a full page for narrow windows: a title bar
// "Rendez-vous" whose close button leaves at once, then the form with its
// buttons as wide as the page.
class AppointmentEditorPage : public QWidget
{
    Q_OBJECT

public:
    AppointmentEditorPage(Appointment appointment, AppointmentFormActions actions,
                          std::optional<UserSummary> practitioner, QWidget *parent = nullptr);

    AppointmentForm *form() const { return m_form; }
    QWidget *closeButton() const { return m_close; }

private:
    void closePage();

    AppointmentForm *m_form;
    QWidget *m_close;
    std::function<void()> m_cancel;
};

/*
 * Shows the appointment form in a modal window sized from the window it was opened over, with the
 * fields in a scroll area and the buttons under it. Esc and the close button go through reject()
 * to the form, and the form's finished signal is what calls done(). openDialog() builds the
 * dialog, records it where current() reads it, waits for the close and then deletes it.
 */
#include "agenda/form/AppointmentFormDialog.h"
#include "frame/ui/display/DialogResult.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPointer<AppointmentFormDialog> &shown()
{
    // The pointer clears itself when the dialog is destroyed, so current() returns nullptr
    // afterwards without a reset here.
    static QPointer<AppointmentFormDialog> dialog;
    return dialog;
}

} // namespace

AppointmentFormDialog::AppointmentFormDialog(Appointment appointment, AppointmentFormActions actions,
                                             std::optional<UserSummary> practitioner, QWidget *context)
    : QDialog(context ? context->window() : nullptr)
{
    setObjectName(QStringLiteral("appointmentFormDialog"));
    setWindowTitle(QStringLiteral("Rendez-vous"));
    setModal(true);
    setStyleSheet(QStringLiteral("#appointmentFormDialog { background: white; }"));
    QWidget *window = context ? context->window() : nullptr;
    // Passed on as showAllDay: false over a window 600 pixels wide or less, true when there is no
    // window to measure.
    const bool wide = !window || window->width() > 600;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first field, not the area around the fields, has the focus when
    // the dialog opens; the area follows whichever field Tab reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_form = new AppointmentForm(std::move(appointment), std::move(actions), std::move(practitioner),
                                 AppointmentForm::Layout::Dialog, wide);
    scroll->setWidget(m_form);
    layout->addWidget(scroll, 1);
    // The buttons stay below the fields, in sight, while the fields scroll.
    if (QWidget *actions = m_form->actionRow()) {
        // Adding the row to this layout moves it out of the form and makes it a child of the
        // dialog.
        layout->addSpacing(12);
        layout->addWidget(actions);
    }
    // A window of 1000 by 500 gives 700 by 420, since 70 % of 500 falls below the minimum of 420.
    if (window)
        resize(std::max(420, int(window->width() * 0.7)), std::max(420, int(window->height() * 0.7)));
    // Saved, cancelled and deleted all end as Accepted, so the result code does not tell them
    // apart.
    connect(m_form, &AppointmentForm::finished, this, [this] { done(QDialog::Accepted); });
}

void AppointmentFormDialog::reject()
{
    // Esc or the window's close button: the same question as "Annuler".
    m_form->requestCancel();
}

AppointmentFormDialog *AppointmentFormDialog::current()
{
    return shown();
}

QCoro::Task<> AppointmentFormDialog::openDialog(Appointment appointment, AppointmentFormActions actions,
                                          std::optional<UserSummary> practitioner, QWidget *context)
{
    // The dialog is a child of the context's window and may be destroyed with it during the wait,
    // hence the guarded pointer and the check after it.
    QPointer<AppointmentFormDialog> dialog =
        new AppointmentFormDialog(std::move(appointment), std::move(actions), std::move(practitioner), context);
    shown() = dialog;
    // open() returns at once, unlike exec(); the waiting is done by the co_await below.
    dialog->QDialog::open();
    co_await dialogResult(dialog.data());
    if (dialog)
        dialog->deleteLater();
}

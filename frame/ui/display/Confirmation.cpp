/*
 * Builds modal card dialogs and lets coroutines await their answers. confirmationDialog() makes
 * the window; the three public functions wire its buttons, open it without blocking, suspend in
 * dialogResult() and translate the finish code. When an action is given, runConfirmed() runs it
 * between the click and the closing, and the busy flag holds the dialog open meanwhile. The dialog
 * belongs to the context's window and may be destroyed with it during a wait, so it is held by
 * QPointer and tested again after each co_await.
 */
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/DialogResult.h"

#include "frame/theme/Theme.h"
#include "frame/ui/display/ContentFit.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A question that cannot be dismissed while the work of its answer runs.
class ConfirmationDialog : public QDialog
{
public:
    using QDialog::QDialog;

    // Changed through setBusy(), so that it and the buttons' enabled state move together.
    bool busy = false;
    QPushButton *cancel = nullptr;
    QPushButton *confirm = nullptr;

    // Both button pointers must be set by now; confirmationDialog() fills them before it returns
    // the dialog.
    void setBusy(bool value)
    {
        busy = value;
        cancel->setEnabled(!value);
        confirm->setEnabled(!value);
    }

    // Escape, a window close and the cancel button all end here, so one test covers them;
    // disabling the buttons alone would not stop Escape.
    void reject() override
    {
        if (!busy)
            QDialog::reject();
    }
};

// The theme's dialog: a white card with rounded corners over the window, its
// actions as a text button and an outlined one. The card is the window
// itself, opaque, its corners cut by a mask: a see-through window shows black
// where no compositor runs.
ConfirmationDialog *confirmationDialog(QWidget *context, const ConfirmationTexts &texts)
{
    // Parented to the top-level window rather than to the context, so it is destroyed with that
    // window. Without a context it has no parent, and the callers' deleteLater() frees it.
    auto *dialog = new ConfirmationDialog(context ? context->window() : nullptr,
                                          Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setObjectName(QStringLiteral("confirmationDialog"));
    dialog->setWindowTitle(texts.title);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(QStringLiteral("#confirmationDialog { background: white; }"));
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *card = new QFrame(dialog);
    card->setObjectName(QStringLiteral("confirmationCard"));
    card->setMinimumWidth(380);
    card->setMaximumWidth(520);
    const QString primary = theme::primary.name();
    card->setStyleSheet(QStringLiteral(
        "#confirmationCard { background: white; border: 1px solid #D5E1EC; border-radius: 16px; }"
        "QLabel#confirmationTitle { color: #212121; font-size: 18px; font-weight: 600; }"
        "QLabel#confirmationText { color: #424242; font-size: 14px; }"
        "QPushButton { min-height: 36px; padding: 0 18px; border-radius: 8px; font-size: 14px;"
        " font-weight: 500; letter-spacing: 0.4px; }"
        "QPushButton#cancelButton { color: %1; background: transparent; border: none; }"
        "QPushButton#cancelButton:hover { background: %2; }"
        "QPushButton#confirmButton { color: %1; background: white; border: 1px solid %1; }"
        "QPushButton#confirmButton:hover { background: %2; }"
        "QPushButton:focus { outline: none; }")
                            .arg(primary, theme::primaryLight.name()));
    outer->addWidget(card);
    // The same radius as the card's border in the stylesheet above; another value would cut into
    // the border or leave white corners outside it.
    contentfit::roundCorners(dialog, 16);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 22, 24, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(texts.title, card);
    title->setObjectName(QStringLiteral("confirmationTitle"));
    // Plain text, so that a name with "<" in it shows as typed.
    title->setTextFormat(Qt::PlainText);
    auto *text = new QLabel(texts.text, card);
    text->setObjectName(QStringLiteral("confirmationText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto *cancel = new QPushButton(texts.cancelLabel, card);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setCursor(Qt::PointingHandCursor);
    // Push buttons in a dialog are auto-default: with the focus, this one would take Enter from
    // the confirm button.
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(texts.confirmLabel, card);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    // Must stay the last item of the card's layout: askChoice() finds the row by that position.
    layout->addLayout(buttons);
    // reject() is virtual, so the click reaches the override and its busy test. The confirm button
    // is left unconnected here, since its effect differs between callers.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->cancel = cancel;
    dialog->confirm = confirm;
    return dialog;
}

// The confirmed work, run while the dialog waits; it closes the dialog only
// when the work succeeded.
QCoro::Task<> runConfirmed(QPointer<ConfirmationDialog> dialog, std::function<QCoro::Task<bool>()> action)
{
    // Both arguments are copies kept in the coroutine frame, so they last through the wait. A
    // click that arrives while an action runs starts no second one.
    if (!dialog || dialog->busy)
        co_return;
    dialog->setBusy(true);
    bool done = false;
    // An exception must not end this coroutine with the dialog still busy: neither the buttons nor
    // Escape would work any more.
    try {
        done = co_await action();
    } catch (...) {
        done = false;
    }
    // The action may have outlasted the window, and the dialog with it.
    if (!dialog)
        co_return;
    // Released in both cases: after a failure the user needs the buttons to try again or to
    // cancel.
    dialog->setBusy(false);
    if (done)
        dialog->accept();
}

} // namespace

QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts)
{
    // Not deleted on close: the awaited signal is delivered queued to the
    // dialog itself, and a dialog deleted on close would swallow it.
    QPointer<QDialog> dialog = confirmationDialog(context, texts);
    auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"));
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    const auto finished = co_await dialogResult(dialog.data());
    // A destroyed dialog comes back as rejected, so it reads as a refusal.
    const bool accepted = finished == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    co_return accepted;
}

// The answer is read from the dialog, not from the action: accept() is reached through
// runConfirmed(), after the action gave true.
QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts, std::function<QCoro::Task<bool>()> action)
{
    QPointer<ConfirmationDialog> dialog = confirmationDialog(context, texts);
    QObject::connect(dialog->confirm, &QPushButton::clicked, dialog, [d = dialog, action] {
        // Started and let go: a QCoro task runs at once and goes on after its Task object is
        // destroyed. Its outcome comes back through the dialog's finish code.
        QCoro::Task<> running = runConfirmed(d, action);
        (void)running;
    });
    dialog->open();
    const auto finished = co_await dialogResult(dialog.data());
    const bool accepted = finished == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    co_return accepted;
}

QCoro::Task<int> askChoice(QWidget *context, ChoiceTexts texts)
{
    // The default button labels stay in place but are not seen, as both buttons are hidden below.
    ConfirmationTexts shared;
    shared.title = texts.title;
    shared.text = texts.text;
    QPointer<ConfirmationDialog> dialog = confirmationDialog(context, shared);
    if (!texts.name.isEmpty())
        dialog->setObjectName(texts.name);
    // The card's two buttons make way for the answers, styled as its outlined one.
    auto *row = qobject_cast<QHBoxLayout *>(dialog->confirm->parentWidget()->layout()->itemAt(
                                                dialog->confirm->parentWidget()->layout()->count() - 1)
                                                ->layout());
    dialog->cancel->hide();
    dialog->confirm->hide();
    // Shared by the click handlers and this coroutine; -1 stands until an answer is clicked.
    auto chosen = std::make_shared<int>(-1);
    // With three choices, 1 stays 1, while -1 or 5 becomes 2, the last. With no choices it becomes
    // -1 and no default button is set.
    const qsizetype defaultChoice = texts.defaultChoice >= 0 && texts.defaultChoice < texts.choices.size()
                                        ? texts.defaultChoice
                                        : texts.choices.size() - 1;
    QPushButton *defaultButton = nullptr;
    for (qsizetype i = 0; i < texts.choices.size(); ++i) {
        auto *button = new QPushButton(texts.choices[i].second, dialog->confirm->parentWidget());
        button->setObjectName(texts.choices[i].first);
        button->setCursor(Qt::PointingHandCursor);
        // Just one button may take Enter; another auto-default one would take it as soon as it had
        // the focus.
        button->setAutoDefault(i == defaultChoice);
        button->setDefault(i == defaultChoice);
        if (i == defaultChoice)
            defaultButton = button;
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: %3; }")
                                  .arg(theme::primary.name(), QStringLiteral("white"),
                                       i == defaultChoice ? QStringLiteral("1px solid ") + theme::primary.name()
                                            : QStringLiteral("none")));
        if (row)
            row->addWidget(button);
        // The index is stored before accept(), because finishing the dialog is what lets the
        // coroutine go on and read it.
        QObject::connect(button, &QPushButton::clicked, dialog, [d = dialog.data(), chosen, i] {
            *chosen = int(i);
            d->accept();
        });
    }
    dialog->open();
    // Enter presses the default answer, wherever the focus first lands.
    if (defaultButton)
        defaultButton->setFocus();
    const auto finished = co_await dialogResult(dialog.data());
    if (dialog)
        dialog->deleteLater();
    co_return finished == QDialog::Accepted ? *chosen : -1;
}

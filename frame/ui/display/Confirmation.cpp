#include "frame/ui/display/Confirmation.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A question that cannot be dismissed while the work of its answer runs.
class ConfirmationDialog : public QDialog
{
public:
    using QDialog::QDialog;

    bool busy = false;
    QPushButton *cancel = nullptr;
    QPushButton *confirm = nullptr;

    void setBusy(bool value)
    {
        busy = value;
        cancel->setEnabled(!value);
        confirm->setEnabled(!value);
    }

    void reject() override
    {
        if (!busy)
            QDialog::reject();
    }
};

ConfirmationDialog *makeDialog(QWidget *context, const ConfirmationTexts &texts)
{
    auto *dialog = new ConfirmationDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("confirmationDialog"));
    // Not deleted on close: the awaited signal is delivered queued to the
    // dialog itself, and a dialog deleted on close would swallow it.
    dialog->setWindowTitle(texts.title);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(texts.title, dialog);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    auto *text = new QLabel(texts.text, dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    dialog->cancel = new QPushButton(texts.cancelLabel, dialog);
    dialog->cancel->setObjectName(QStringLiteral("cancelButton"));
    dialog->confirm = new QPushButton(texts.confirmLabel, dialog);
    dialog->confirm->setObjectName(QStringLiteral("confirmButton"));
    dialog->confirm->setDefault(true);
    buttons->addWidget(dialog->cancel);
    buttons->addWidget(dialog->confirm);
    layout->addLayout(buttons);
    QObject::connect(dialog->cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

// The confirmed work, run while the dialog waits; it closes the dialog only
// when the work succeeded.
QCoro::Task<> runConfirmed(QPointer<ConfirmationDialog> dialog, std::function<QCoro::Task<bool>()> action)
{
    if (!dialog || dialog->busy)
        co_return;
    dialog->setBusy(true);
    bool done = false;
    try {
        done = co_await action();
    } catch (...) {
        done = false;
    }
    if (!dialog)
        co_return;
    dialog->setBusy(false);
    if (done)
        dialog->accept();
}

} // namespace

QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts)
{
    QPointer<ConfirmationDialog> dialog = makeDialog(context, texts);
    QObject::connect(dialog->confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    const auto finished = co_await qCoro(static_cast<QDialog *>(dialog.data()), &QDialog::finished);
    const bool accepted = finished == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    co_return accepted;
}

QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts, std::function<QCoro::Task<bool>()> action)
{
    QPointer<ConfirmationDialog> dialog = makeDialog(context, texts);
    QObject::connect(dialog->confirm, &QPushButton::clicked, dialog, [d = dialog, action] {
        QCoro::Task<> running = runConfirmed(d, action);
        (void)running;
    });
    dialog->open();
    const auto finished = co_await qCoro(static_cast<QDialog *>(dialog.data()), &QDialog::finished);
    const bool accepted = finished == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    co_return accepted;
}

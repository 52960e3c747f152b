#include "frame/ui/controls/LoadingButton.h"

#include <QPointer>

LoadingButton::LoadingButton(const QString &label, Action onPressed, QWidget *parent)
    : FormButton(label, Look::Filled, parent)
    , m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("loadingButton"));
    connect(this, &QAbstractButton::clicked, this, &LoadingButton::press);
}

void LoadingButton::setDisabledFlag(bool disabled)
{
    m_disabled = disabled;
    updateEnabled();
}

void LoadingButton::updateEnabled()
{
    setEnabled(!m_disabled && !m_busy);
}

void LoadingButton::setBusy(bool busy)
{
    m_busy = busy;
    setSpinning(busy);
    updateEnabled();
    Q_EMIT busyChanged(busy);
}

void LoadingButton::press()
{
    // A second press while busy is ignored here too: a click queued before the
    // button turned inactive must not start the action twice.
    if (m_busy || m_disabled || !m_onPressed)
        return;
    run();
}

QCoro::Task<> LoadingButton::run()
{
    QPointer<LoadingButton> self(this);
    setBusy(true);
    try {
        // Copied: the action may replace itself on this button while it runs.
        Action action = m_onPressed;
        co_await action();
    } catch (...) {
        // Nobody awaits this task; reporting a failure is the action's business.
    }
    if (self)
        self->setBusy(false);
}

#pragma once

#include "frame/ui/controls/FormButton.h"

#include <QCoro/QCoroTask>

#include <functional>

// The action button that shows it is busy: from a press until its action
// ends, a turning arc replaces the icon and presses are ignored. It turns idle
// again whether the action succeeds, fails or raises; the action reports its
// own outcome.
class LoadingButton : public FormButton
{
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;

    LoadingButton(const QString &label, Action onPressed, QWidget *parent = nullptr);

    void setAction(Action onPressed) { m_onPressed = std::move(onPressed); }
    void setDisabledFlag(bool disabled);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void press();
    QCoro::Task<> run();
    void setBusy(bool busy);
    void updateEnabled();

    Action m_onPressed;
    bool m_disabled = false;
    bool m_busy = false;
};

#pragma once

#include "frame/ui/controls/FormButton.h"

#include <QCoro/QCoroTask>

#include <functional>

// "ANNULER" of the forms: asks "Annuler la saisie ?" and discards only when
// the user confirms. In a declared editor (unsavedtyping) it asks only when
// something typed is not saved.
class CancelEntryButton : public FormButton
{
    Q_OBJECT

public:
    explicit CancelEntryButton(std::function<void()> onConfirm, QWidget *parent = nullptr);

private:
    QCoro::Task<> ask();
    void confirm();

    std::function<void()> m_onConfirm;
    bool m_asking = false;
};

#pragma once

#include "frame/ui/controls/FormButton.h"

#include <QPointer>

#include <functional>

// "Annuler" of the forms: drops what the form holds, asking the typing
// guard's one question first when something typed there is not saved
// (unsavedtyping), and nothing when the form holds what it was opened with.
class CancelEntryButton : public FormButton
{
    Q_OBJECT

public:
    explicit CancelEntryButton(std::function<void()> onConfirm, QWidget *parent = nullptr);

    // The form the button was made for, wherever it was placed since.
    QWidget *owner() const { return m_owner; }

private:
    void confirm();

    QPointer<QWidget> m_owner;
    std::function<void()> m_onConfirm;
};

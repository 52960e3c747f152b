#include "frame/ui/controls/CancelEntryButton.h"

#include "frame/ui/display/UnsavedTyping.h"

CancelEntryButton::CancelEntryButton(std::function<void()> onConfirm, QWidget *parent)
    : FormButton(QStringLiteral("Annuler"), Look::Outlined, parent)
    , m_owner(parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("cancelEntryButton"));
    setButtonWidth(150);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The form may have placed the button outside its own widgets (a
        // dialog's action row): the form it was made for is its editor then.
        unsavedtyping::discardWhenMayDrop(this, [this] { confirm(); }, m_owner);
    });
}

void CancelEntryButton::confirm()
{
    if (!m_onConfirm)
        return;
    try {
        m_onConfirm();
    } catch (...) {
        // The caller's own clean-up failed; nothing is left to undo here.
    }
}

#include "frame/ui/controls/CancelEntryButton.h"

#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QPointer>

CancelEntryButton::CancelEntryButton(std::function<void()> onConfirm, QWidget *parent)
    : FormButton(QStringLiteral("Annuler"), Look::Outlined, parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("cancelEntryButton"));
    setButtonWidth(150);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_asking)
            ask();
    });
}

QCoro::Task<> CancelEntryButton::ask()
{
    QPointer<CancelEntryButton> self(this);
    // A declared editor that holds what it was opened with goes without a
    // question; one already answered for (its window's close) too.
    QPointer<unsavedtyping::Editor> editor = unsavedtyping::of(this);
    if (editor && !editor->hasUnsavedTyping()) {
        confirm();
        co_return;
    }
    m_asking = true;
    bool confirmed = false;
    try {
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Annuler la saisie\u00a0?");
        texts.text = QStringLiteral("Toutes les informations saisies seront perdues.");
        confirmed = co_await askConfirmation(this, texts);
    } catch (...) {
        confirmed = false;
    }
    if (!self)
        co_return;
    m_asking = false;
    if (!confirmed)
        co_return;
    if (editor)
        editor->release();
    confirm();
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

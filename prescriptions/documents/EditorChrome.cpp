#include "prescriptions/documents/EditorChrome.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/display/Confirmation.h"
#include "patients/record/RecordIcons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

// The question behind an editor's discard button; it lives as the button's
// child, so no answer lands once the editor is gone.
class DiscardQuestion : public QObject
{
public:
    DiscardQuestion(ConfirmationTexts texts, std::function<void()> onDiscard, QToolButton *button)
        : QObject(button)
        , m_button(button)
        , m_texts(std::move(texts))
        , m_onDiscard(std::move(onDiscard))
    {
        connect(button, &QToolButton::clicked, this, [this] {
            if (!m_asking)
                ask();
        });
    }

private:
    QCoro::Task<> ask()
    {
        QPointer<DiscardQuestion> self(this);
        // An editor that holds what it was opened with goes without a question.
        QPointer<unsavedtyping::Editor> editor = unsavedtyping::of(m_button);
        if (editor && !editor->hasUnsavedTyping()) {
            m_onDiscard();
            co_return;
        }
        m_asking = true;
        bool confirmed = false;
        try {
            confirmed = co_await askConfirmation(m_button, m_texts);
        } catch (...) {
        }
        if (!self)
            co_return;
        m_asking = false;
        if (!confirmed)
            co_return;
        if (editor)
            editor->release();
        m_onDiscard();
    }

    QToolButton *m_button;
    ConfirmationTexts m_texts;
    std::function<void()> m_onDiscard;
    bool m_asking = false;
};

} // namespace

namespace editorchrome {

QFrame *card(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }")
                             .arg(objectName));
    return frame;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("editorHeading"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238; border: none;"));
    return label;
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #607D8B; font-size: 13px; border: none;"));
    return label;
}

QToolButton *textButton(char16_t glyph, const QString &label, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(label);
    button->setAccessibleName(label);
    button->setIcon(recordicons::icon(glyph, colour, 18));
    button->setIconSize(QSize(18, 18));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 6px 10px; "
                                         "font-size: 13px; font-weight: 500; color: %1; }"
                                         "QToolButton:hover { background: #EEF5FB; }"
                                         "QToolButton:disabled { color: #B0BEC5; }")
                              .arg(colour.name()));
    return button;
}

QToolButton *discardButton(const ConfirmationTexts &texts, std::function<void()> onDiscard, QWidget *parent)
{
    QToolButton *button = textButton(0xE5CD, QStringLiteral("Annuler"), QColor(0xD3, 0x2F, 0x2F), parent);
    button->setObjectName(QStringLiteral("discardButton"));
    new DiscardQuestion(texts, std::move(onDiscard), button);
    return button;
}

LoadingButton *addValidateRow(QBoxLayout *column, std::function<void()> onCancel, LoadingButton::Action onValidate,
                              const QString &validateName, QWidget *parent)
{
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(new CancelEntryButton(std::move(onCancel), parent));
    auto *validate = new LoadingButton(QStringLiteral("Valider"), std::move(onValidate), parent);
    validate->setObjectName(validateName);
    validate->setButtonWidth(150);
    actions->addWidget(validate);
    column->addLayout(actions);
    return validate;
}

} // namespace editorchrome

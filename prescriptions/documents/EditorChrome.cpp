/*
 * Builds the widgets that give the document editors a common look: card, heading, note, text
 * buttons and the closing row. Each function returns a widget owned by the parent it was given,
 * already styled, for the caller to place. The two ways of leaving an editor, discardButton() and
 * the cancel button of addValidateRow(), take the caller's callback and keep it behind the typing
 * guard.
 */
#include "prescriptions/documents/EditorChrome.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "patients/record/RecordIcons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace editorchrome {

QFrame *card(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the border does not spread to the widgets inside;
    // renaming the card later would lose its look.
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
    // Plain text, because a prescription's title is shown through this label too, and a "<" in it
    // must stay a "<".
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
    // colour.name() gives the form a style sheet takes: QColor(0x10, 0x7A, 0xCA) becomes #107aca.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 6px 10px; "
                                         "font-size: 13px; font-weight: 500; color: %1; }"
                                         "QToolButton:hover { background: #EEF5FB; }"
                                         "QToolButton:disabled { color: #B0BEC5; }")
                              .arg(colour.name()));
    return button;
}

QToolButton *discardButton(std::function<void()> onDiscard, QWidget *parent)
{
    QToolButton *button = textButton(0xE5CD, QStringLiteral("Annuler"), QColor(0xD3, 0x2F, 0x2F), parent);
    button->setObjectName(QStringLiteral("discardButton"));
    // The click goes to the guard and not straight to onDiscard. The lambda owns the callback, and
    // the connection ends with the button.
    QObject::connect(button, &QToolButton::clicked, button, [button, onDiscard = std::move(onDiscard)] {
        unsavedtyping::discardWhenMayDrop(button, onDiscard);
    });
    return button;
}

LoadingButton *addValidateRow(QBoxLayout *column, std::function<void()> onCancel, LoadingButton::Action onValidate,
                              const QString &validateName, QWidget *parent)
{
    // The layout joins column while the buttons belong to parent. The stretch comes first, so both
    // buttons sit at the end of the row.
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

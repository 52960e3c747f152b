#pragma once

#include "frame/ui/controls/LoadingButton.h"

#include <QColor>
#include <QString>

#include <functional>

class QBoxLayout;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// The look shared by the document editors of the care plan: a white card,
// its bold heading, and the small text buttons with an icon of its header.
namespace editorchrome {

QFrame *card(const QString &objectName, QWidget *parent = nullptr);
QLabel *heading(const QString &text, QWidget *parent);
QLabel *note(const QString &text, QWidget *parent);
QToolButton *textButton(char16_t glyph, const QString &label, const QColor &colour, QWidget *parent);

// The red "Annuler" of an editor's header, named "discardButton": runs
// `onDiscard` once the typing guard lets what the editor holds go.
QToolButton *discardButton(std::function<void()> onDiscard, QWidget *parent);

// The foot of an editor added to `column`: "Annuler", which runs `onCancel`
// once the typing guard lets what the editor holds go, then a "Valider"
// named `validateName` that runs `onValidate`.
LoadingButton *addValidateRow(QBoxLayout *column, std::function<void()> onCancel, LoadingButton::Action onValidate,
                              const QString &validateName, QWidget *parent);

} // namespace editorchrome

#pragma once

#include <QColor>
#include <QString>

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

} // namespace editorchrome

#pragma once

#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/Toast.h"
#include "tests/support/TestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace admintest {

using testing::toastText;

// Types as a French keyboard would: accented letters arrive as their text.
using testing::typeFrench;
inline void typeText(QWidget *widget, const QString &text) { typeFrench(widget, text); }

// Replaces a field's text by typing, as a user would.
inline void retype(LabeledTextField *field, const QString &text)
{
    QWidget *editor = field->editor();
    editor->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        typeText(line, text);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(editor)) {
        area->selectAll();
        QTest::keyClick(area, Qt::Key_Backspace);
        typeText(area, text);
    }
}

inline QString messageOf(LabeledTextField *field)
{
    auto *label = field->findChild<QLabel *>(QStringLiteral("validationMessage"));
    return label && !label->isHidden() ? label->text() : QString();
}

// Presses the confirm button of the next question that opens.
// Says yes to the next question: a confirmation's "confirm", or the typing
// guard's "Quitter sans enregistrer".
inline void confirmNextQuestion()
{
    testing::answerNextQuestion(true);
}

inline QStringList keysInOrder(const QByteArray &raw, std::initializer_list<const char *> keys)
{
    QStringList positions;
    for (const char *key : keys)
        positions << QString::fromLatin1(key) + QLatin1Char('@')
                         + QString::number(raw.indexOf(QByteArray("\"") + key + "\":"));
    return positions;
}

} // namespace admintest

#pragma once

#include "frame/ui/display/Toast.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace patienttests {

// Every text of the toast on screen, joined with "|": the toast keeps its
// message behind an expander, so every label counts.
inline QString toastText()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Confirms or cancels the next question asked in a modal dialog.
inline void answerNextQuestion(bool confirm)
{
    testing::onNextModal([confirm](QWidget *dialog) {
        if (auto *button = dialog->findChild<QPushButton *>(confirm ? "confirmButton" : "cancelButton"))
            button->click();
    });
}

// Deletes the dialogs a test left open. Deleting one dialog may delete
// another (its question): keep guards.
inline void deleteOpenDialogs()
{
    QList<QPointer<QWidget>> dialogs;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(top))
            dialogs << top;
    for (const QPointer<QWidget> &dialog : dialogs)
        delete dialog.data();
}

} // namespace patienttests

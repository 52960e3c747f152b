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

using testing::toastText;

using testing::answerNextQuestion;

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

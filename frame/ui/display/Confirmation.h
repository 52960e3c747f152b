#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

struct ConfirmationTexts
{
    QString title;
    QString text;
    QString cancelLabel = QStringLiteral("ANNULER");
    QString confirmLabel = QStringLiteral("CONFIRMER");
};

// A modal question over the window of `context`; true when the user confirms.
// Its buttons are named "cancelButton" and "confirmButton".
QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts);

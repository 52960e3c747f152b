#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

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

// The same question, whose "confirm" runs `action` with the dialog still
// open and both buttons disabled: true from the action closes the dialog and
// gives true; false leaves it open for another try or "cancel". An action
// that raises counts as false. False when the user cancels.
QCoro::Task<bool> askConfirmation(QWidget *context, ConfirmationTexts texts, std::function<QCoro::Task<bool>()> action);

struct ChoiceTexts
{
    QString name; // the dialog's object name
    QString title;
    QString text;
    // The buttons from left to right, as (object name, label).
    QList<QPair<QString, QString>> choices;
    // The index of the button Enter presses; the last one when out of range.
    int defaultChoice = -1;
};

// A modal question with several answers over the window of `context`: the
// index of the button chosen, -1 when it is dismissed (Escape, closed).
QCoro::Task<int> askChoice(QWidget *context, ChoiceTexts texts);

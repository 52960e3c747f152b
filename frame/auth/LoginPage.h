/*
 * A widget that hands out its two text fields, its button and its picture through plain accessors,
 * while a sign-in attempt runs as a coroutine beside the ordinary submit().
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class LabeledTextField;
class BusyOverlay;
class QLabel;
class QPushButton;

// "/login": the sign-in form in a card, and the doctor's picture beside it
// in windows wider than 650 px.
class LoginPage : public QWidget
{
    Q_OBJECT

public:
    explicit LoginPage(QWidget *parent = nullptr);

    LabeledTextField *userNameField() const { return m_userName; }
    LabeledTextField *passwordField() const { return m_password; }
    QPushButton *connectButton() const { return m_button; }
    QWidget *picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    // Both texts come by value, so the coroutine's frame keeps its own copies while it is
    // suspended.
    QCoro::Task<> attempt(QString userName, QString password);
    void updateBusy();

    LabeledTextField *m_userName = nullptr;
    LabeledTextField *m_password = nullptr;
    QPushButton *m_button = nullptr;
    QWidget *m_picture = nullptr;
    QWidget *m_card = nullptr;
    BusyOverlay *m_overlay = nullptr;
};

#pragma once

#include "frame/state/StateHolder.h"

#include <QCoro/QCoroTask>

// The root holder of sign-in attempts.
class LoginState : public StateHolder
{
    Q_OBJECT

public:
    using StateHolder::StateHolder;

    // The last finished attempt signed the user in.
    bool loginSucceeded() const { return m_loginSucceeded; }
    // The messages of the last refused attempt, one per line.
    const QString &loginError() const { return m_loginError; }

    // Signs the former user out, then tries the two trimmed texts; on success
    // stores token, userId, medicalOfficeId, role and userName in that order.
    // Both outcomes start cleared, so an earlier success never counts for
    // this attempt, whatever goes wrong on the way.
    QCoro::Task<> login(QString userName, QString password);

private:
    bool m_loginSucceeded = false;
    QString m_loginError;
};

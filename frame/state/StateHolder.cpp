/*
 * Updates the loading and error state, storing first and notifying after, so slots on changed()
 * read the new values.
 */
#include "frame/state/StateHolder.h"

StateHolder::StateHolder(QObject *parent)
    : QObject(parent)
{
}

void StateHolder::setLoading(bool value)
{
    m_isLoading = value;
    notify();
}

void StateHolder::setError(const QString &text)
{
    m_isLoading = false;
    m_errorMessage = text;
    notify();
}

QString StateHolder::joinMessages(const QStringList &messages)
{
    return messages.join(QLatin1Char('\n'));
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Change-notifying base of every state holder. Views connect to changed() and
// update in place; they are never rebuilt.
class StateHolder : public QObject
{
    Q_OBJECT

public:
    explicit StateHolder(QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const QString &errorMessage() const { return m_errorMessage; }

    void setLoading(bool value);
    // Always ends the loading state.
    void setError(const QString &text);

    static QString joinMessages(const QStringList &messages);

    // Called at logout on holders that keep patient, consultation or document
    // data, so that the next person at the machine sees none of it.
    virtual void clearForLogout() {}

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    bool m_isLoading = false;
    QString m_errorMessage;
};

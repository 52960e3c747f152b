#pragma once

#include "frame/storage/SecretStore.h"

#include <QHash>
#include <QStringList>

// A credential store whose answers a test decides: persistent or not, and
// failing on purpose to read, write or delete. It keeps what it was asked, in
// order ("read token", "write token", "remove token"), and never a secret's
// value in that journal.
class ScriptedSecretStore : public SecretStore
{
public:
    struct Script
    {
        bool persistent = true;
        bool failWrite = false;
        bool failRemove = false;
    };

    // The state outlives the store, which the storage service owns.
    struct State
    {
        Script script;
        QHash<QString, QString> values;
        QStringList calls;
    };

    explicit ScriptedSecretStore(std::shared_ptr<State> state = std::make_shared<State>())
        : m_state(std::move(state))
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        m_state->calls << QStringLiteral("read ") + key;
        auto it = m_state->values.constFind(key);
        if (it == m_state->values.constEnd())
            co_return std::nullopt;
        co_return *it;
    }

    QCoro::Task<bool> write(QString key, QString value) override
    {
        m_state->calls << QStringLiteral("write ") + key;
        if (m_state->script.failWrite)
            co_return false;
        m_state->values.insert(key, value);
        co_return true;
    }

    QCoro::Task<bool> remove(QString key) override
    {
        m_state->calls << QStringLiteral("remove ") + key;
        if (m_state->script.failRemove)
            co_return false;
        m_state->values.remove(key);
        co_return true;
    }

    bool isPersistent() const override { return m_state->script.persistent; }

    const std::shared_ptr<State> &state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// Where the bearer token lives: the platform's credential store in the
// application, memory in tests and when no credential store is available.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // std::nullopt when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // Deletes the entry; true when nothing is left under the key (also when
    // there was nothing to delete).
    virtual QCoro::Task<bool> remove(QString key) = 0;
    // False once the store turned out to be unusable; the token then lives in
    // memory for this run only.
    virtual bool isPersistent() const = 0;
};

class MemorySecretStore : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    bool isPersistent() const override { return false; }

    bool contains(const QString &key) const { return m_values.contains(key); }

private:
    QHash<QString, QString> m_values;
};

// The system keychain (QtKeychain). Never its insecure fallback: when no
// credential service answers, it falls back to memory and says so once.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Velmor"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    bool isPersistent() const override { return !m_unavailable; }

private:
    QString m_service;
    bool m_unavailable = false;
    MemorySecretStore m_memory;
};

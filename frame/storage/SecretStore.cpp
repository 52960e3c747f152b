/*
 * Keeps secrets in a hash, or in the system keychain with that hash as fallback. Each keychain
 * call runs one job, which is started, awaited on finished and then read for its error. An error
 * that isServiceMissing() accepts sets m_unavailable, which is not reset, so later calls go
 * straight to m_memory and isPersistent() turns false.
 */
#include "frame/storage/SecretStore.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <qt6keychain/keychain.h>

#include <memory>

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> MemorySecretStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return true;
}

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

namespace {

// EntryNotFound is not in the list: it comes from a keychain that works and merely has no such
// key.
bool isServiceMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError
        || error == QKeychain::NotImplemented || error == QKeychain::AccessDeniedByUser
        || error == QKeychain::AccessDenied;
}

// A job kept until this call has read its outcome: one that deletes itself as
// it finishes could take with it the resumption that was to read it.
struct DeleteJobLater
{
    // The coroutine can resume from within the job's own finished signal, where a plain delete
    // would destroy the sender while it is still emitting.
    void operator()(QObject *job) const { job->deleteLater(); }
};
template<typename Job>
using KeychainJob = std::unique_ptr<Job, DeleteJobLater>;

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    if (m_unavailable)
        co_return co_await m_memory.read(key);
    const KeychainJob<QKeychain::ReadPasswordJob> owned(new QKeychain::ReadPasswordJob(m_service));
    QKeychain::ReadPasswordJob *job = owned.get();
    // QtKeychain jobs delete themselves after finishing by default, which would leave owned with a
    // dangling pointer.
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    const QString value = job->textData();
    if (error == QKeychain::NoError)
        co_return value;
    // The keychain answered and holds nothing, so memory is not consulted and the store stays
    // persistent.
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (isServiceMissing(error))
        m_unavailable = true;
    co_return co_await m_memory.read(key);
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString value)
{
    if (m_unavailable)
        co_return co_await m_memory.write(key, value);
    const KeychainJob<QKeychain::WritePasswordJob> owned(new QKeychain::WritePasswordJob(m_service));
    QKeychain::WritePasswordJob *job = owned.get();
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError)
        co_return true;
    if (isServiceMissing(error))
        m_unavailable = true;
    // The value is kept for this run and the result is true; after a missing service,
    // isPersistent() is what tells the caller it will not last.
    co_return co_await m_memory.write(key, value);
}

QCoro::Task<bool> KeychainSecretStore::remove(QString key)
{
    // The copy in memory goes whatever the keychain answers.
    co_await m_memory.remove(key);
    if (m_unavailable)
        co_return true;
    const KeychainJob<QKeychain::DeletePasswordJob> owned(new QKeychain::DeletePasswordJob(m_service));
    QKeychain::DeletePasswordJob *job = owned.get();
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    // A missing entry counts as success, since nothing is left under the key.
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        co_return true;
    qDebug("the keychain entry could not be deleted: %s", qUtf8Printable(job->errorString()));
    co_return false;
}

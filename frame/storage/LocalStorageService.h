#pragma once

#include "frame/storage/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The sign-in data and the agenda's view preference. Reads are synchronous
// from the copy in memory; a write updates that copy at once and completes
// when the platform has persisted it. The key "token" never reaches the
// preferences file: it lives in the SecretStore.
class LocalStorageService
{
public:
    LocalStorageService(std::unique_ptr<QSettings> settings, std::unique_ptr<SecretStore> secrets);
    ~LocalStorageService();

    // Loads the token from the credential store; awaited before the first read.
    QCoro::Task<> load();

    // "" when absent; a key holding an integer raises.
    QString getString(const QString &key) const;
    // -1 when absent; a key holding a text raises.
    int getInt(const QString &key) const;

    // Storing the empty text under "token" deletes the credential store's
    // entry; the result is false when that deletion failed.
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setInt(QString key, int value);

    // False when no credential store answered: the token is kept for this run
    // only, and the user must be told once.
    bool isTokenPersistent() const;
    // True once per run, when a token is held that only lives in memory: the
    // caller then tells the user that the next start will ask them to sign in.
    bool takeTokenNotKeptNotice();

    static inline const QString tokenKey = QStringLiteral("token");

private:
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SecretStore> m_secrets;
    QString m_token;
    bool m_hasToken = false;
    bool m_tokenNoticeGiven = false;
};

struct UserSummary
{
    int userId = -1;
    QString userName;
    QString email;
    QString role;
    // As the staff record gives them; empty where the back-end says nothing.
    QString firstName;
    QString lastName;

    // The person as the screens name them: first and last name, or the
    // user name when the record holds neither.
    QString shownName() const;

    bool operator==(const UserSummary &) const = default;
};

// The signed-in user from the stored keys.
UserSummary readSessionUser();

// Whether a role is the secretary's: "secretaire", ignoring case and accents.
bool isSecretaryRole(const QString &role);

// Whether the stored role is the secretary's. The back-end refuses her the
// medical writes, so the screens offering them read this when they are made.
bool signedInAsSecretary();

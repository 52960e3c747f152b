/*
 * Stores the sign-in data in two places: the value under tokenKey goes to m_secrets with a copy in
 * m_token, other keys go to m_settings. load() fills m_token, so it has to finish before
 * getString() can return a stored token. A setter clears its key from the other type's group
 * before writing, and the getters raise on a type mismatch. The free functions at the end read the
 * user and role through the service locator.
 */
#include "frame/storage/LocalStorageService.h"

#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"

#include <QSettings>

// Texts and integers live in groups of their own so that a key read with the
// other type can be told from an absent one.
namespace {
const QString textGroup = QStringLiteral("text/");
const QString intGroup = QStringLiteral("int/");

[[noreturn]] void typeError(const QString &key, const char *expected)
{
    throw AppError(QStringLiteral("La préférence «\u00a0%1\u00a0» n'est pas %2.").arg(key, QString::fromUtf8(expected)));
}
} // namespace

LocalStorageService::LocalStorageService(std::unique_ptr<QSettings> settings, std::unique_ptr<SecretStore> secrets)
    : m_settings(std::move(settings))
    , m_secrets(std::move(secrets))
{
}

LocalStorageService::~LocalStorageService() = default;

QCoro::Task<> LocalStorageService::load()
{
    const std::optional<QString> token = co_await m_secrets->read(tokenKey);
    m_hasToken = token.has_value();
    m_token = token.value_or(QString());
}

QString LocalStorageService::getString(const QString &key) const
{
    if (key == tokenKey)
        return m_token;
    // Checked before the read, since the lookup under text/ would return "" and pass a stored
    // integer off as an absent key.
    if (m_settings->contains(intGroup + key))
        typeError(key, "un texte");
    return m_settings->value(textGroup + key, QString()).toString();
}

int LocalStorageService::getInt(const QString &key) const
{
    if (key == tokenKey)
        typeError(key, "un nombre entier");
    if (m_settings->contains(textGroup + key))
        typeError(key, "un nombre entier");
    const QVariant value = m_settings->value(intGroup + key);
    if (!value.isValid())
        return -1;
    // A settings file may hand numbers back as text, so the conversion is checked: "12" gives 12,
    // "abc" raises.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        typeError(key, "un nombre entier");
    return number;
}

QCoro::Task<bool> LocalStorageService::setString(QString key, QString value)
{
    if (key == tokenKey) {
        // Set before any co_await, so getString() returns the new token while the store is still
        // working.
        m_token = value;
        m_hasToken = !value.isEmpty();
        // Signing out leaves nothing behind in the credential store: the
        // entry is deleted, not overwritten with an empty text. The copy in
        // memory is gone already, whatever the store answers.
        if (value.isEmpty())
            co_return co_await m_secrets->remove(key);
        co_return co_await m_secrets->write(key, value);
    }
    // Left in place, an old integer under this key would make getString() raise on the text just
    // written.
    m_settings->remove(intGroup + key);
    m_settings->setValue(textGroup + key, value);
    m_settings->sync();
    co_return m_settings->status() == QSettings::NoError;
}

QCoro::Task<bool> LocalStorageService::setInt(QString key, int value)
{
    if (key == tokenKey)
        typeError(key, "un texte");
    m_settings->remove(textGroup + key);
    m_settings->setValue(intGroup + key, value);
    m_settings->sync();
    co_return m_settings->status() == QSettings::NoError;
}

bool LocalStorageService::isTokenPersistent() const
{
    return m_secrets->isPersistent();
}

bool LocalStorageService::takeTokenNotKeptNotice()
{
    // The flag is set only when the notice is due, so a call made before sign-in does not use up
    // the single true.
    if (m_tokenNoticeGiven || isTokenPersistent() || m_token.isEmpty())
        return false;
    m_tokenNoticeGiven = true;
    return true;
}

QString UserSummary::shownName() const
{
    const QString name = (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
    return name.isEmpty() ? userName : name;
}

UserSummary readSessionUser()
{
    LocalStorageService &storage = serviceLocator().get<LocalStorageService>();
    return {storage.getInt(QStringLiteral("userId")), storage.getString(QStringLiteral("userName")),
            storage.getString(QStringLiteral("email")), storage.getString(QStringLiteral("role"))};
}

bool signedInAsSecretary()
{
    return isSecretaryRole(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role")));
}

bool isSecretaryRole(const QString &role)
{
    // Form D splits "é" into "e" and a combining accent, which the next line drops, so
    // "Secrétaire" matches.
    QString folded = role.normalized(QString::NormalizationForm_D);
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return folded.trimmed().compare(QStringLiteral("secretaire"), Qt::CaseInsensitive) == 0;
}

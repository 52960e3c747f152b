/*
 * Resolves the back-end address and the time-outs from one set of overrides shared by the whole
 * process. Overrides live only in memory, while setBaseUrl writes to QSettings and so outlasts the
 * run. An override of the address hides both the environment and the setting until resetOverrides.
 */
#include "frame/net/ApiSettings.h"

#include <QHostAddress>
#include <QSettings>

#include <optional>

namespace {

struct Overrides
{
    // Presence decides, not content: an override holding an empty text still wins.
    std::optional<QString> baseUrl;
    int connectMs = 10'000;
    int longConnectMs = 20'000;
    int receiveMs = 10'000;
    bool timeoutsSet = false;
    bool timeoutsLifted = false;
};

Overrides &overrides()
{
    static Overrides instance;
    return instance;
}

} // namespace

QString ApiSettings::baseUrl()
{
    if (overrides().baseUrl)
        return *overrides().baseUrl;
    // An empty variable counts as unset and falls through to the setting.
    const QByteArray env = qgetenv("VELMOR_API_URL");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    return QSettings().value(QStringLiteral("api/baseUrl")).toString();
}

void ApiSettings::setBaseUrl(const QString &url)
{
    QSettings().setValue(QStringLiteral("api/baseUrl"), url);
}

void ApiSettings::overrideBaseUrl(const QString &url)
{
    overrides().baseUrl = url;
}

int ApiSettings::connectTimeoutMs()
{
    return overrides().connectMs;
}

int ApiSettings::longConnectTimeoutMs()
{
    return overrides().longConnectMs;
}

int ApiSettings::receiveTimeoutMs()
{
    return overrides().receiveMs;
}

void ApiSettings::overrideTimeouts(int connectMs, int longConnectMs, int receiveMs)
{
    overrides().connectMs = connectMs;
    overrides().longConnectMs = longConnectMs;
    overrides().receiveMs = receiveMs;
    overrides().timeoutsSet = true;
    // New time-outs end an earlier lift; liftTimeouts itself leaves the numbers as they were.
    overrides().timeoutsLifted = false;
}

bool ApiSettings::timeoutsOverridden()
{
    return overrides().timeoutsSet;
}

void ApiSettings::liftTimeouts()
{
    overrides().timeoutsLifted = true;
}

bool ApiSettings::timeoutsLifted()
{
    return overrides().timeoutsLifted;
}

void ApiSettings::resetOverrides()
{
    overrides() = Overrides{};
}

bool ApiSettings::isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

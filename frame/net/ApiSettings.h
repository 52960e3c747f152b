#pragma once

#include <QString>
#include <QUrl>

// Where the back-end is and how long we wait for it. The address is a setting
// (QSettings "api/baseUrl"); the environment variable VELMOR_API_URL overrides
// it. Tests shorten the time-outs.
class ApiSettings
{
public:
    static QString baseUrl();
    static void setBaseUrl(const QString &url); // stores the setting
    static void overrideBaseUrl(const QString &url); // for this run only (tests, demo)

    static int connectTimeoutMs();
    static int longConnectTimeoutMs();
    static int receiveTimeoutMs();
    static void overrideTimeouts(int connectMs, int longConnectMs, int receiveMs);
    static bool timeoutsOverridden();
    // No request sent from now on times out, until time-outs are set again:
    // for a test that holds a reply back, whose release must not race the
    // client's own time-out on however slow a machine.
    static void liftTimeouts();
    static bool timeoutsLifted();
    static void resetOverrides();

    // HTTPS is required, except plain HTTP to this machine (the stand-in back-end).
    static bool isLoopbackHost(const QString &host);
};

#include "tests/support/StandinFixture.h"

#include "app/Composition.h"
#include "frame/net/ApiClient.h"
#include "frame/net/ApiSettings.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "tests/support/LostTyping.h"

#include <QApplication>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>

#include <array>

static void initSupportResources()
{
    Q_INIT_RESOURCE(support);
}

static QList<QPointer<QWidget>> topLevelWidgetsNow()
{
    QList<QPointer<QWidget>> out;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *widget : QApplication::topLevelWidgets())
            out.append(widget);
    return out;
}

QStringList StandinFixture::windowsLeftSince(const QList<QPointer<QWidget>> &before)
{
    // What was deleted later goes first: a window closed on its way out is not left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QPointer<QWidget> &widget : topLevelWidgetsNow()) {
        if (!widget || before.contains(widget))
            continue;
        left << QStringLiteral("%1 \"%2\" (%3)")
                    .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                         widget->windowTitle());
    }
    return left;
}

StandinFixture::StandinFixture()
    : m_windowsBefore(topLevelWidgetsNow())
    , m_secrets(std::make_shared<ScriptedSecretStore::State>())
{
    initSupportResources();
    // The whole application, unless the test composed it otherwise first.
    app::registerApplication();
    QStandardPaths::setTestModeEnabled(true);
    m_server = std::make_unique<standin::StandinServer>();
    if (m_server->start() == 0)
        qFatal("the stand-in back-end could not listen on 127.0.0.1");
    ApiSettings::resetOverrides();
    ApiSettings::overrideBaseUrl(m_server->baseUrl());
    // Where every step runs many times slower (the sanitizers' build), an
    // answer the stand-in gives at once on a usual machine can take longer
    // than the client's ten seconds: the client waits as many times longer as
    // the tests' waits do.
    const int scale = testing::waitScale();
    const std::array<int, 3> slowed{ApiSettings::connectTimeoutMs() * scale, ApiSettings::longConnectTimeoutMs() * scale,
                                    ApiSettings::receiveTimeoutMs() * scale};
    if (scale > 1)
        ApiSettings::overrideTimeouts(slowed[0], slowed[1], slowed[2]);
    // A held answer comes when the test releases it, never as the client's
    // time-out: holding one lifts the time-outs, unless the test set its own
    // (a reply it means to arrive too late).
    QObject::connect(m_server.get(), &standin::StandinServer::holdArranged, m_server.get(), [scale, slowed] {
        const bool fixtures = scale > 1 && ApiSettings::connectTimeoutMs() == slowed[0]
                              && ApiSettings::longConnectTimeoutMs() == slowed[1] && ApiSettings::receiveTimeoutMs() == slowed[2];
        if (!ApiSettings::timeoutsOverridden() || fixtures)
            ApiSettings::liftTimeouts();
    });
    serviceLocator().reset();
    RootStates::reset();
    auto storage = std::make_unique<LocalStorageService>(
        std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat),
        std::make_unique<ScriptedSecretStore>(m_secrets));
    await(setupDependencies(std::move(storage)));
}

StandinFixture::~StandinFixture()
{
    // What the fixture ends here is the test's leftovers, not a way the program drops typing.
    testing::LostTypingPause pause;
    // A request a test left running (a silence, a held reply) ends here,
    // while the holders that await it still exist: once they are reset, a
    // reply landing in the next test would resume into freed memory.
    for (int round = 0; round < 3; ++round) {
        const QList<QNetworkReply *> running = ApiClient::network()->findChildren<QNetworkReply *>();
        if (running.isEmpty())
            break;
        for (QNetworkReply *reply : running)
            if (reply->isRunning())
                reply->abort();
        QCoreApplication::processEvents();
    }
    RootStates::reset();
    serviceLocator().reset();
    ApiSettings::resetOverrides();
    // A window nobody deletes is kept by the application until the process
    // ends, where the leak scan cannot tell it from one still in use.
    const QStringList left = windowsLeft();
    if (!left.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("windows left behind: ") + left.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
}

LocalStorageService &StandinFixture::storage()
{
    return serviceLocator().get<LocalStorageService>();
}

QString StandinFixture::settingsPath() const
{
    return m_dir.filePath(QStringLiteral("velmor.ini"));
}

void StandinFixture::signInAs(const QString &userName)
{
    const standin::User *user = m_server->practice().findUser(userName);
    if (!user)
        qFatal("no such demo account");
    LocalStorageService &s = storage();
    await(s.setString(QStringLiteral("token"), m_server->tokenFor(userName)));
    await(s.setInt(QStringLiteral("userId"), user->id));
    await(s.setInt(QStringLiteral("medicalOfficeId"), user->medicalOfficeId));
    await(s.setString(QStringLiteral("role"), user->role));
    await(s.setString(QStringLiteral("userName"), user->userName));
}

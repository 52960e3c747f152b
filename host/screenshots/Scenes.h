#pragma once

#include "standin/StandinServer.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

class LocalStorageService;
class RootApp;

// What a scene works with: a fresh stand-in back-end, a clean registry and
// fresh root holders, the preferences in a temporary file.
class SceneContext
{
public:
    SceneContext();
    ~SceneContext();

    standin::StandinServer &server() { return *m_server; }
    LocalStorageService &storage();

    // Stores the token and identity of a demo account, as a login would.
    void signInAs(const QString &userName);

    // The main window at this size with the root view on a location.
    RootApp *openApp(QSize size, const QString &location);
    QWidget *window() const { return m_window; }
    RootApp *root() const { return m_root; }
    void resize(QSize size);

    // Lets the event loop run: replies arrive, animations move, layouts settle.
    void settle(int ms = 400);
    // Waits for `condition`; when it does not come in time (ten seconds, as
    // many times longer as VELMOR_TEST_WAIT_SCALE says on a slowed build), the
    // scene ends there and fails, rather than going on with what it did not find.
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

    // Closes the application and deletes `picture`, the window the scene
    // composed if any; names what is left behind, which it deletes too.
    QStringList close(QWidget *picture);

private:
    std::unique_ptr<standin::StandinServer> m_server;
    QWidget *m_window = nullptr;
    RootApp *m_root = nullptr;
    QString m_settingsPath;
    QList<QPointer<QWidget>> m_before;
};

// What ends a scene whose wait ran out.
struct SceneWaitRanOut : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A scene builds what it shows and returns the widget to save, or nullptr
// for the whole window.
using SceneFunction = std::function<QWidget *(SceneContext &)>;

// Scenes register themselves: `static SceneRegistrar scene("login", [](SceneContext &c) {...});`
struct SceneRegistrar
{
    SceneRegistrar(const char *name, SceneFunction function);
};

// Scenes of the frame: sign-in, sign-up and the navigation shell.
#include "host/screenshots/Scenes.h"

#include "frame/app/RootApp.h"

namespace {

SceneRegistrar shellWide("shell-1280x800", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1280, 800}, QStringLiteral("/"));
    return nullptr;
});

SceneRegistrar shellNarrow("shell-599", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({599, 800}, QStringLiteral("/patients"));
    return nullptr;
});

SceneRegistrar shellSecretary("shell-secretary", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("secretariat"));
    c.openApp({1280, 800}, QStringLiteral("/appointment"));
    return nullptr;
});

SceneRegistrar notFound("not-found", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1280, 800}, QStringLiteral("/nulle-part"));
    c.settle(600);
    return nullptr;
});

SceneRegistrar login("login", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/login"));
    return nullptr;
});

} // namespace

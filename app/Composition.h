#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The composition of the application: the one place that names every
// subsystem. Each subsystem has one register… function that fills the
// frame's extension points (RoutePageRegistry, ServiceRegistry,
// QuickSearchRegistry, ControlLookups) and those of the subsystems below it
// (the record's panels and actions, the patients table's row actions). They
// run in dependency order, once per run, before the first window opens: the
// host, the screenshots and the tests' fixture call registerApplication().
namespace app {

struct Subsystem
{
    QString name; // "patients", "administration", …
    void (*registerAll)();
};

// Every subsystem, in the order they register.
const QList<Subsystem> &subsystems();

// Registers every subsystem, once per run; later calls do nothing.
void registerApplication();

// Empties every extension point and registers the subsystems again, but those
// named in `leftOut`: the application as it runs without them (tests).
void composeApplication(const QStringList &leftOut);

} // namespace app

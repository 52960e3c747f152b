// The program's start as the host makes it, until the login window's first
// frame is painted: then it prints its resident memory and ends. Timed as a
// whole process by bench_startup, beside bench_startup_floor.
#include "app/Composition.h"
#include "frame/app/AppEntry.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/IsoDates.h"

#include "StartupSupport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    isodates::pinLocalZone();
    QApplication application(argc, argv);
    AppEntry::prepareApplication(application);
    startup::endAtFirstPaintOf(QStringLiteral("loginPage"));

    app::registerApplication();
    AppEntry entry;
    auto started = entry.start(AppEntry::defaultStorage());
    return QApplication::exec();
}

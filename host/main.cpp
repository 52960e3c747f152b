#include "app/Composition.h"
#include "frame/app/AppEntry.h"
#include "frame/storage/LocalStorageService.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));

    app::registerApplication();
    AppEntry entry;
    auto started = entry.start(AppEntry::defaultStorage());
    return QApplication::exec();
}

#include "app/Composition.h"
#include "frame/app/AppEntry.h"
#include "frame/net/ApiClient.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/IsoDates.h"

#include <QApplication>

// The program: the application, its window and its services, until the last
// window closes.
int main(int argc, char *argv[])
{
    isodates::pinLocalZone();
    QApplication application(argc, argv);
    AppEntry::prepareApplication(application);

    app::registerApplication();
    AppEntry entry;
    auto started = entry.start(AppEntry::defaultStorage());
    const int code = QApplication::exec();
    // The network ends while the application object is whole.
    ApiClient::releaseNetwork();
    return code;
}

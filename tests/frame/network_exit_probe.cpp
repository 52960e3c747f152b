// A program that ends as the application does, to see when the shared
// network manager goes: it says whether the application object was still
// whole at that moment. With the argument "exec" it runs an event loop that
// ends at once, as the program's does when its last window closes.
#include "frame/net/ApiClient.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QNetworkAccessManager *manager = ApiClient::network();
    QObject::connect(manager, &QObject::destroyed, [] {
        std::printf("%s\n", QCoreApplication::instance() ? "manager gone, application whole"
                                                          : "manager gone, application gone");
        std::fflush(stdout);
    });
    if (argc > 1 && std::strcmp(argv[1], "exec") == 0) {
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        const int code = QApplication::exec();
        std::printf("event loop ended\n");
        std::fflush(stdout);
        return code;
    }
    return 0;
}

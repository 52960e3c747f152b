// A program that leaks on purpose, from where our own code runs most: a timer's
// slot and a queued call, both under the application's event loop. The
// sanitizer run must name the function that leaked; tst_leak_canary reads
// that it does. The argument says which of the two leaks.
#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include <cstdio>
#include <cstring>

// The address goes where the leak scan cannot see it once the function has
// returned, and the compiler cannot drop the allocation.
static void *volatile lastBlock = nullptr;

__attribute__((noinline)) void canaryLeakFromTimerSlot()
{
    char *block = new char[256];
    std::memset(block, 1, 256);
    lastBlock = block;
    lastBlock = nullptr;
}

__attribute__((noinline)) void canaryLeakFromQueuedCall()
{
    char *block = new char[256];
    std::memset(block, 2, 256);
    lastBlock = block;
    lastBlock = nullptr;
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool queued = argc > 1 && std::strcmp(argv[1], "queued") == 0;
    if (queued) {
        QMetaObject::invokeMethod(
            &application,
            [] {
                canaryLeakFromQueuedCall();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    } else {
        QTimer::singleShot(1, &application, [] {
            canaryLeakFromTimerSlot();
            QCoreApplication::quit();
        });
    }
    const int code = QApplication::exec();
    std::printf("event loop ended\n");
    std::fflush(stdout);
    return code;
}

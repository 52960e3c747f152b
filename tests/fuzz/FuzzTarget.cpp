#include "tests/fuzz/FuzzTarget.h"

#include <QGuiApplication>

namespace fuzz {

QList<Target> &targets()
{
    static QList<Target> all;
    return all;
}

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velmor-fuzz";
    static char *argv[] = {name, nullptr};
    // Lives as long as the program: every later input reuses it.
    static QGuiApplication application(argc, argv);
}

} // namespace fuzz

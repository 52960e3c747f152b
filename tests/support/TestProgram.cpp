#include "tests/support/TestProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <cstdio>

namespace testing {

QStringList windowsAlive()
{
    QStringList alive;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return alive;
    // What was deleted later goes first: a window closed on its way out is not left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QWidget *widget : QApplication::topLevelWidgets())
        alive << QStringLiteral("%1 \"%2\" (%3)")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                          widget->windowTitle());
    return alive;
}

const QList<ProgramCheck> &programChecks()
{
    static const QList<ProgramCheck> checks{
        // A window nobody deletes is kept by the application until the
        // process ends, where the leak scan cannot tell it from one in use.
        {"windows left behind", windowsAlive},
    };
    return checks;
}

int endTestProgram(int status)
{
    for (const ProgramCheck &check : programChecks()) {
        const QStringList faults = check.faults();
        if (faults.isEmpty())
            continue;
        std::fprintf(stderr, "FAIL!  : %s: %s\n", check.what, qPrintable(faults.join(QStringLiteral(", "))));
        status = status == 0 ? 1 : status;
    }
    return status;
}

void startTestProgram()
{
    const QString shard = qEnvironmentVariable("VELMOR_TEST_SHARD");
    if (!shard.isEmpty())
        QCoreApplication::setApplicationName(QCoreApplication::applicationName() + QStringLiteral("-part-")
                                             + shard.section(QLatin1Char('/'), 0, 0));
}

bool rowInThisShard()
{
    static const QStringList shard = qEnvironmentVariable("VELMOR_TEST_SHARD").split(QLatin1Char('/'));
    static int rows = 0;
    const int count = shard.size() == 2 ? shard[1].toInt() : 0;
    const int row = rows++;
    return count <= 1 || row % count == shard[0].toInt();
}

} // namespace testing

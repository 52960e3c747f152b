// The sanitizer run sees our own leaks: a program that leaks from a timer's
// slot or a queued call ends with LeakSanitizer's report, and the report names
// the function of ours that made the allocation. Were a suppression to cover
// our code (a whole library on the event loop's stack, say), the report would
// not come and this test would fail. Built and run by scripts/sanitize only.
#include <QProcess>
#include <QTest>

class TestLeakCanary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLeakOfOursIsReported_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("function");
        QTest::newRow("timer slot") << QStringLiteral("timer") << QStringLiteral("canaryLeakFromTimerSlot");
        QTest::newRow("queued call") << QStringLiteral("queued") << QStringLiteral("canaryLeakFromQueuedCall");
    }
    void aLeakOfOursIsReported()
    {
        QFETCH(QString, where);
        QFETCH(QString, function);
        QProcess canary;
        canary.setProgram(QStringLiteral(VELMOR_LEAK_CANARY));
        canary.setArguments({where});
        canary.start();
        QVERIFY(canary.waitForFinished(600000));
        const QString out = QString::fromUtf8(canary.readAllStandardOutput());
        const QString err = QString::fromUtf8(canary.readAllStandardError());
        // It ran to its end: the report is about the leak, not a crash on the way.
        QVERIFY2(out.contains(QLatin1String("event loop ended")), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("ERROR: LeakSanitizer: detected memory leaks")), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("Direct leak of 256 byte(s)")), qPrintable(err));
        QVERIFY2(err.contains(function), qPrintable(err));
        QVERIFY(canary.exitStatus() != QProcess::NormalExit || canary.exitCode() != 0);
    }
};

QTEST_GUILESS_MAIN(TestLeakCanary)
#include "tst_leak_canary.moc"

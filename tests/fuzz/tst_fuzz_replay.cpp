// Replays the fuzzing targets' corpus through the same readers with the usual
// compiler, so that every run of the tests checks what fuzzing once found,
// and the crafted inputs (deep nesting, huge numbers, wrong types) too.
//
// corpus/<target>/ holds the inputs of one target. A file named
// "refused-…" must be refused by every reader (an AppError), "read-…" must be
// read by at least one reader without error; any other file must only not
// crash, hang or raise anything but an AppError.
#include "tests/fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <exception>

namespace {

const fuzz::Target *targetNamed(const QString &name)
{
    for (const fuzz::Target &target : fuzz::targets())
        if (target.name == name)
            return &target;
    return nullptr;
}

} // namespace

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTargetHasACorpus()
    {
        // Every target the build names is linked here, and no other.
        const QStringList names = QStringLiteral(VELMOR_FUZZ_TARGET_NAMES).split(QLatin1Char(','));
        QCOMPARE(fuzz::targets().size(), names.size());
        for (const QString &name : names)
            QVERIFY2(targetNamed(name), qPrintable(name));
        for (const fuzz::Target &target : fuzz::targets()) {
            const QDir dir(QStringLiteral(VELMOR_FUZZ_CORPUS "/") + target.name);
            QVERIFY2(dir.exists(), qPrintable(target.name));
            QVERIFY2(!dir.entryList(QDir::Files).isEmpty(), qPrintable(target.name));
        }
    }

    void corpusReplays_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(VELMOR_FUZZ_CORPUS));
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir dir(root.filePath(name));
            for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name + QLatin1Char('/') + file)) << name << dir.filePath(file);
        }
    }

    void corpusReplays()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        const fuzz::Target *found = targetNamed(target);
        QVERIFY2(found, qPrintable(QStringLiteral("no target ") + target));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        const QString fileName = QFileInfo(path).fileName();

        fuzz::readCount() = 0;
        try {
            found->body(input);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("escaped the readers: ") + QString::fromUtf8(e.what())));
        }

        // What the crafted inputs promise by their names.
        if (fileName.startsWith(QLatin1String("refused-")))
            QCOMPARE(fuzz::readCount(), 0);
        else if (fileName.startsWith(QLatin1String("read-")))
            QVERIFY(fuzz::readCount() > 0);
    }
};

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"

#include "frame/text/Formats.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

// A resource path misspelt in code fails silently at run time (an empty
// animation, a missing picture): every ":/…" literal in our sources must name
// a file, or a folder, that the compiled resources hold.
class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The resources are the application library's: use it, so that it is
        // loaded and registers them.
        QVERIFY(!formatDate(QDateTime(QDate(2024, 1, 2), QTime(9, 0))).isEmpty());
    }

    void everyResourcePathNamedInCodeExists()
    {
        const QString root = qEnvironmentVariable("VELMOR_SOURCE_DIR");
        QVERIFY2(!root.isEmpty(), "VELMOR_SOURCE_DIR is not set");
        const QStringList folders = {QStringLiteral("frame"), QStringLiteral("app"), QStringLiteral("patients"),
                                     QStringLiteral("consultations"), QStringLiteral("prescriptions"),
                                     QStringLiteral("agenda"), QStringLiteral("invoicing"),
                                     QStringLiteral("administration"), QStringLiteral("host")};
        static const QRegularExpression literal(QStringLiteral("\"(:/[^\"]+)\""));
        int seen = 0;
        QStringList missing;
        for (const QString &folder : folders) {
            QDirIterator it(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (auto match = literal.globalMatch(text); match.hasNext();) {
                    const QString resource = match.next().captured(1);
                    // A path of the machine written after a colon (a time zone
                    // setting, say) is no resource.
                    if (QFileInfo::exists(resource.mid(1)))
                        continue;
                    ++seen;
                    if (!QFile::exists(resource) && !QDir(resource).exists())
                        missing << QStringLiteral("%1 in %2").arg(resource, path.mid(root.size() + 1));
                }
            }
        }
        QVERIFY(seen > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"

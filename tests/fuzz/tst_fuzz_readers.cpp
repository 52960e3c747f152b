// The fuzzing targets fuzz the readers the application runs: every reader of
// a reply a target calls (a function of the application given the ApiReply)
// is one that a data source reaches from where it sends its request,
// directly or through the reply functions it calls, and each target calls
// one at least. A target that fuzzes a copy of a data source's lines, or a
// reader the data sources stopped calling, fails here.
#include "tests/support/SendSites.h"
#include "tests/support/SourceFunctions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace testing;

namespace {

bool enterEverything(const QString &)
{
    return false;
}

// The targets' sources, as the build names them, their comments blanked.
QList<CodeSource> targetSources()
{
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QList<CodeSource> found;
    for (const QString &name : QStringLiteral(VELMOR_FUZZ_TARGET_NAMES).split(QLatin1Char(','))) {
        QFile file(QStringLiteral(VELMOR_FUZZ_SOURCES "/fuzz_") + name + QStringLiteral(".cpp"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.replace(comment, QStringLiteral(" "));
        found.append({QStringLiteral("tests/fuzz/fuzz_") + name + QStringLiteral(".cpp"), text});
    }
    return found;
}

// The readers of a reply each target calls that no data source reaches, and
// the targets that call none.
QStringList unreachedReaders(const QList<CodeSource> &application, const QList<CodeSource> &targets)
{
    const QList<SourceFunction> functions = sourceFunctions(application);
    // Where the reading starts: each function that sends a request, and the
    // client's own functions it sends them with (which parse the body).
    QList<int> senders;
    for (const SendSite &request : sendSites(codeSources()))
        senders << functionAt(functions, request.where.section(QLatin1Char(':'), 0, 0),
                              request.where.section(QLatin1Char(':'), 1).toInt());
    static const QRegularExpression clientCall(QStringLiteral(R"(\bclient\(\)\s*\.\s*(\w+)\s*\()"));
    QSet<QString> verbs;
    for (const CodeSource &source : application)
        for (auto it = clientCall.globalMatch(source.text); it.hasNext();)
            verbs << it.next().captured(1);
    for (int i = 0; i < functions.size(); ++i)
        if (functions[i].file.startsWith(QLatin1String("frame/net/")) && verbs.contains(functions[i].name))
            senders << i;
    QSet<int> reached;
    for (const int sender : std::as_const(senders))
        if (sender >= 0 && !reached.contains(sender))
            for (const int function : reachedFrom(functions, sender, &enterEverything))
                reached.insert(function);
    // A reader of a reply: a function of the application given the reply
    // itself, called by its qualified name or, for a free function, its own.
    static const QRegularExpression call(QStringLiteral(R"((?<![\w.>:~])((?:\w+::)*)(\w+)\s*[(<]|&((?:\w+::)+)(\w+)\b)"));
    static const QRegularExpression givenAReply(QStringLiteral(R"(\bconst\s+ApiReply\s*&)"));
    QStringList wrong;
    for (const CodeSource &target : targets) {
        int readers = 0;
        for (auto it = call.globalMatch(target.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const bool named = match.captured(4).isEmpty();
            const QString qualified = named ? match.captured(1) : match.captured(3);
            const QString name = named ? match.captured(2) : match.captured(4);
            const QString qualifier = qualified.isEmpty() ? QString() : qualified.chopped(2).section(QStringLiteral("::"), -1);
            QList<int> readersCalled;
            for (int i = 0; i < functions.size(); ++i)
                if (functions[i].name == name && functions[i].qualifier == qualifier
                    && givenAReply.match(functions[i].signature).hasMatch())
                    readersCalled << i;
            if (readersCalled.isEmpty())
                continue;
            ++readers;
            const bool anyReached = std::any_of(readersCalled.begin(), readersCalled.end(),
                                                [&](int function) { return reached.contains(function); });
            if (!anyReached)
                wrong << QStringLiteral("%1:%2: %3%4 is called by no data source")
                             .arg(target.name)
                             .arg(target.text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1)
                             .arg(qualified, name);
        }
        if (readers == 0)
            wrong << target.name + QStringLiteral(": calls no reader of a reply that a data source calls");
    }
    wrong.removeDuplicates();
    return wrong;
}

} // namespace

class TestFuzzReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTargetFuzzesWhatADataSourceCalls()
    {
        const QList<CodeSource> targets = targetSources();
        QVERIFY(!targets.isEmpty());
        const QStringList wrong = unreachedReaders(codeSources(), targets);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The check names a target whose reader the data sources no longer
    // call: the same sources, the data source's call edited away.
    void aReaderNoLongerCalledIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("target");
        QTest::newRow("the dashboard reads inline again")
            << "patients/dashboard/DashboardRemoteDataSource.cpp" << "co_return dashboardreplies::dashboard(reply);"
            << "co_return ApiResult<DashboardData>::success(DashboardData::fromJson(reply.body));"
            << "fuzz_dashboard.cpp:";
        QTest::newRow("a transcription read another way")
            << "consultations/dictation/DictationRemoteDataSource.cpp"
            << "co_return transcriptionreply::transcription(reply);"
            << "co_return replies::envelope<QString>(reply, [](const Json &) { return QString(); });"
            << "fuzz_transcription.cpp:";
    }

    void aReaderNoLongerCalledIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, target);
        QList<CodeSource> application = codeSources();
        bool edited = false;
        for (CodeSource &source : application) {
            if (source.name == file && source.text.contains(before)) {
                source.text.replace(before, after);
                edited = true;
            }
        }
        QVERIFY2(edited, qPrintable(QStringLiteral("the text to edit is no longer in ") + file));
        const QStringList wrong = unreachedReaders(application, targetSources());
        QVERIFY2(!wrong.isEmpty() && wrong.filter(target).size() == wrong.size(),
                 qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFuzzReaders)
#include "tst_fuzz_readers.moc"

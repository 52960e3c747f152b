// A write's reply is read in one place: frame/net/WriteOutcome reads its
// "data" and says whether the write was done, and nothing else does. Every
// write the client sends is followed from the function that sends it through
// the functions it calls: none outside frame/net may read "data" or hand it
// to a reader of its own, and each must come to the frame's reader. Nor does
// a caller decide again from a write's result whether it was done.
#include "tests/support/SendSites.h"
#include "tests/support/SourceFunctions.h"

#include <QRegularExpression>
#include <QTest>

using namespace testing;

namespace {

bool inFrameNet(const QString &file)
{
    return file.startsWith(QLatin1String("frame/net/"));
}

// The readers of frame/net that read "data" with a parser the caller gives:
// a write's data read through them is read by the caller.
const QRegularExpression &dataParsers()
{
    static const QRegularExpression parsers(
        QStringLiteral(R"(\breplies::(envelope|envelopeCopy|envelopeMarked|dataOnly|byStatus|raising|paged)\s*<)"));
    return parsers;
}

const QRegularExpression &namingTheValue()
{
    static const QRegularExpression naming(QStringLiteral(R"(\(\s*data\s*,\s*"data"\s*\))"));
    return naming;
}

// Comparisons of a result's flag or identifier with what says "not done".
const QRegularExpression &doneAgain()
{
    static const QRegularExpression again(QStringLiteral(
        R"(\bdata\s*(==|!=)\s*(false|true|0)\b|\bdata\s*(<=|<|>)\s*0\b|\bdata\.value_or\(\s*(false|true|0)\s*\))"));
    return again;
}

int lineOf(const QString &text, qsizetype position)
{
    return int(text.left(position).count(QLatin1Char('\n'))) + 1;
}

// What breaks the rule in `sources`, each told with where it is.
QStringList handReadings(const QList<CodeSource> &sources, const QList<SendSite> &requests)
{
    const QList<SourceFunction> functions = sourceFunctions(sources);
    QStringList wrong;
    for (const SendSite &request : requests) {
        if (!request.writes)
            continue;
        const QString file = request.where.section(QLatin1Char(':'), 0, 0);
        const int line = request.where.section(QLatin1Char(':'), 1).toInt();
        if (inFrameNet(file))
            continue;
        const int sender = functionAt(functions, file, line);
        if (sender < 0) {
            wrong << QStringLiteral("%1: no function found around %2").arg(request.where, request.route());
            continue;
        }
        bool throughReader = false;
        for (const int reached : reachedFrom(functions, sender, &inFrameNet)) {
            const SourceFunction &function = functions[reached];
            throughReader = throughReader || function.body.contains(QLatin1String("writeoutcome::"));
            // A record's reader handed the data by frame/net names it in
            // its errors ("(data, \"data\")"): that is no reading of the key.
            QString body = function.body;
            body.replace(namingTheValue(), QStringLiteral("(data,       )"));
            const qsizetype key = body.indexOf(QLatin1String("\"data\""));
            const QRegularExpressionMatch parser = dataParsers().match(body);
            if (key >= 0 || parser.hasMatch())
                wrong << QStringLiteral("%1:%2: %3 reads the \"data\" of %4 (sent at %5)")
                             .arg(function.file)
                             .arg(function.line + lineOf(function.body, key >= 0 ? key : parser.capturedStart()) - 1)
                             .arg(function.name, request.route(), request.where);
        }
        if (!throughReader)
            wrong << QStringLiteral("%1: %2 is read without frame/net's reader").arg(request.where, request.route());
    }
    // The reader's own steps are frame/net's alone.
    for (const CodeSource &source : sources) {
        const qsizetype step = source.text.indexOf(QLatin1String("writeoutcome::detail"));
        if (!inFrameNet(source.name) && step >= 0)
            wrong << QStringLiteral("%1:%2: reads a write's data with the reader's own steps")
                         .arg(source.name)
                         .arg(lineOf(source.text, step));
    }
    // The subsystems' results come from the back-end: once a write's reader
    // has said it was done, nothing says otherwise.
    for (const CodeSource &source : sources) {
        if (source.name.startsWith(QLatin1String("frame/")))
            continue;
        for (auto it = doneAgain().globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            wrong << QStringLiteral("%1:%2: decides again whether a write was done: %3")
                         .arg(source.name)
                         .arg(lineOf(source.text, match.capturedStart()))
                         .arg(match.captured(0));
        }
    }
    wrong.removeDuplicates();
    return wrong;
}

} // namespace

class TestWriteReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheFrameReadsAWritesData()
    {
        const QList<SendSite> requests = sendSites(codeSources());
        // The writes are read from the code, not left empty.
        QVERIFY(std::count_if(requests.begin(), requests.end(), [](const SendSite &r) { return r.writes; }) >= 30);
        const QStringList wrong = handReadings(codeSources(), requests);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The check names a reading added later: the same sources, one of them
    // edited as a hand reading would be.
    void aHandReadingAddedLaterIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("a write's reader reads data") << "patients/PatientReplies.cpp"
                                                     << "    return flagChange(reply, QStringLiteral(\"Le patient n'a pas été enregistré.\"));"
                                                     << "    (void)reply.body.find(\"data\");\n"
                                                        "    return flagChange(reply, QStringLiteral(\"Le patient n'a pas été enregistré.\"));";
        QTest::newRow("a helper of its file does") << "patients/record/TodoTaskReplies.cpp"
                                                   << "    auto it = body.find(\"succeeded\");"
                                                   << "    auto it = body.find(\"data\");";
        QTest::newRow("a data source reads it inline")
            << "consultations/documents/DocumentRemoteDataSources.cpp"
            << "    co_return documentreplies::deletionWhen200(reply);"
            << "    co_return ApiResult<bool>::success(reply.body.contains(\"data\"));";
        QTest::newRow("a data source takes the reader's steps")
            << "patients/PatientReplies.cpp" << "    ApiResult<bool> result = writeoutcome::flagOutcome("
            << "    (void)writeoutcome::detail::saysNothing(reply.body);\n"
               "    ApiResult<bool> result = writeoutcome::flagOutcome(";
        QTest::newRow("a caller checks again") << "patients/vaccination/VaccinationBook.cpp"
                                               << "    if (result.succeeded) {\n        reload();"
                                               << "    if (result.succeeded && result.data.value_or(false)) {\n        reload();";
        QTest::newRow("a write skips the reader") << "patients/PatientReplies.cpp"
                                                  << "return writeoutcome::newIdOutcome(writeoutcome::envelopeCopyOf<int>(reply), reply.body,"
                                                  << "return replies::envelopeCopy<int>(reply, [](const Json &) { return 1; }); (void)(";
    }

    void aHandReadingAddedLaterIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QList<CodeSource> sources = codeSources();
        bool edited = false;
        for (CodeSource &source : sources) {
            if (source.name == file && source.text.contains(before)) {
                source.text.replace(before, after);
                edited = true;
            }
        }
        QVERIFY2(edited, qPrintable(QStringLiteral("the text to edit is no longer in ") + file));
        const QStringList wrong = handReadings(sources, sendSites(codeSources()));
        QVERIFY2(!wrong.isEmpty(), "the edited reading passed");
        QVERIFY2(!wrong.filter(file).isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestWriteReaders)
#include "tst_write_readers.moc"

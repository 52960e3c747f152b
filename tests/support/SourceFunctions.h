#pragma once

#include "tests/support/CodeSources.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The functions of the application's sources, as the source-reading checks
// follow them: each definition written at the start of a line with its body
// between a "{" and a "}" alone at the start of theirs (how every source is
// formatted), and the calls in that body followed to the definitions they
// name: a bare name to the same file's, or else to the free functions of
// other files, a qualified one ("ns::name") to the definitions of that name
// in that namespace or class.
namespace testing {

struct SourceFunction
{
    QString file;      // "patients/PatientReplies.cpp"
    int line = 0;      // of the body's "{"
    QString name;      // the last part of the defined name: "creation"
    QString qualifier; // "patientreplies" when the file defines it inside that namespace or as "patientreplies::"
    bool fileLocal = false; // in an unnamed namespace
    QString signature; // what precedes the body, on one line
    QString body;      // comments blanked

    QString where() const { return file + QLatin1Char(':') + QString::number(line); }
};

QList<SourceFunction> sourceFunctions(const QList<CodeSource> &sources);

// The function of `functions` whose body holds line `line` of `file`, or -1.
int functionAt(const QList<SourceFunction> &functions, const QString &file, int line);

// The functions `code` calls or names ("name(", "ns::name(", "&ns::name"),
// as indices of `functions`; `file` resolves the bare names.
QList<int> calledBy(const QList<SourceFunction> &functions, const QString &file, const QString &code);

// `from` and every function it reaches through its calls, not entering the
// files `stop` says to stop at.
QList<int> reachedFrom(const QList<SourceFunction> &functions, int from, bool (*stop)(const QString &file));

} // namespace testing

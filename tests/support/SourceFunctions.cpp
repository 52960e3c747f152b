/*
 * Cuts source text into function definitions and follows the calls between them by text matching
 * alone. sourceFunctions makes the list, and the other functions speak in indices into it:
 * functionAt turns a file and line into an index, calledBy turns a piece of code into the indices
 * it names, and reachedFrom repeats calledBy until no new function turns up. An index means
 * something only for the list it came from, so the same list has to be passed throughout.
 */
#include "tests/support/SourceFunctions.h"

#include <QHash>
#include <QRegularExpression>

namespace testing {

namespace {

int lineAt(const QString &text, qsizetype position)
{
    return int(text.left(position).count(QLatin1Char('\n'))) + 1;
}

// The namespaces opened and not yet closed before `position`, innermost last.
QStringList namespacesAt(const QString &text, qsizetype position)
{
    // Both forms must start a line. Only an opening fills the first group, which is how the loop
    // tells it from a closing.
    static const QRegularExpression opening(QStringLiteral(R"(^(namespace)\s*(\w*)\s*\{|^\}\s*//\s*namespace\b)"),
                                            QRegularExpression::MultilineOption);
    QStringList open;
    for (auto it = opening.globalMatch(text.left(position)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty())
            open << match.captured(2); // an unnamed one is ""
        else if (!open.isEmpty())
            open.removeLast();
    }
    return open;
}

// Skips unnamed namespaces, held as empty strings: {"testing", ""} gives "testing". The result is
// empty when no named one is open.
QString innermostNamed(const QStringList &namespaces)
{
    for (qsizetype i = namespaces.size() - 1; i >= 0; --i)
        if (!namespaces[i].isEmpty())
            return namespaces[i];
    return {};
}

} // namespace

QList<SourceFunction> sourceFunctions(const QList<CodeSource> &sources)
{
    // The name defined just before a body: the last identifier, qualified or
    // not, followed by its parameters.
    static const QRegularExpression defined(QStringLiteral(R"(((?:\w+::)*)(~?\w+)\s*\([^;{}]*$)"));
    QList<SourceFunction> found;
    for (const CodeSource &source : sources) {
        const QString &text = source.text;
        qsizetype from = 0;
        while (true) {
            const qsizetype open = text.indexOf(QLatin1String("\n{\n"), from);
            if (open < 0)
                break;
            // The search starts on the newline after the brace, so an empty body is found too.
            // Indented closing braces do not match, so inner blocks do not end the body.
            const qsizetype close = text.indexOf(QLatin1String("\n}"), open + 2);
            if (close < 0)
                break;
            // The signature: what follows the previous declaration or body.
            qsizetype start = open;
            while (start > 0 && text[start - 1] != QLatin1Char(';') && text[start - 1] != QLatin1Char('}')
                   && text[start - 1] != QLatin1Char('{'))
                --start;
            const QString signature = text.mid(start, open - start).simplified();
            // A signature may end in qualifiers or an initialiser list: the
            // name is that of the first parameter list.
            const qsizetype paren = signature.indexOf(QLatin1Char('('));
            // `QString A::b(int c) const` is cut to `QString A::b(`, which gives the qualifier
            // `A::` and the name `b`. A block with no parenthesis before it, such as a plain
            // struct, gets an empty match and is skipped.
            const QRegularExpressionMatch match =
                paren < 0 ? QRegularExpressionMatch() : defined.match(signature.left(paren + 1));
            if (match.hasMatch()) {
                SourceFunction function;
                function.file = source.name;
                // `open` is the newline before the brace; counting it too gives the brace's own
                // line.
                function.line = lineAt(text, open + 1);
                function.name = match.captured(2);
                const QString qualified = match.captured(1);
                const QStringList namespaces = namespacesAt(text, open);
                function.fileLocal = namespaces.contains(QString());
                // A written qualifier wins over the enclosing namespace, and only its last part is
                // kept: `a::B::` becomes `B`.
                function.qualifier = !qualified.isEmpty() ? qualified.chopped(2).section(QStringLiteral("::"), -1)
                                                          : innermostNamed(namespaces);
                function.signature = signature;
                function.body = text.mid(open + 1, close + 2 - (open + 1));
                found.append(function);
            }
            from = close + 2;
        }
    }
    return found;
}

int functionAt(const QList<SourceFunction> &functions, const QString &file, int line)
{
    int best = -1;
    for (int i = 0; i < functions.size(); ++i) {
        const SourceFunction &function = functions[i];
        const int last = function.line + int(function.body.count(QLatin1Char('\n')));
        if (function.file == file && function.line <= line && line <= last)
            best = i;
    }
    return best;
}

QList<int> calledBy(const QList<SourceFunction> &functions, const QString &file, const QString &code)
{
    // A bare name called, or a qualified name called or named (as a
    // function handed to a reader: "&Appointment::fromJson").
    static const QRegularExpression call(
        QStringLiteral(R"((?<![\w.>:~])()(\w+)\s*\(|((?:\w+::)+)(~?\w+)\b)"));
    // The index from name to definitions is built on the first call with a list and found again by
    // that list's address, so following many bodies does not rescan it.
    static QHash<const QList<SourceFunction> *, QHash<QString, QList<int>>> byNameOf;
    QHash<QString, QList<int>> &byName = byNameOf[&functions];
    if (byName.isEmpty())
        for (int i = 0; i < functions.size(); ++i)
            byName[functions[i].name].append(i);
    QList<int> called;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool bare = !match.captured(2).isEmpty();
        const QString qualifier = bare ? QString() : match.captured(3).chopped(2).section(QStringLiteral("::"), -1);
        const QList<int> candidates = byName.value(bare ? match.captured(2) : match.captured(4));
        // Decided over all candidates before any is taken: one definition in the calling file is
        // enough to rule out those of other files for a bare name.
        const bool here = std::any_of(candidates.begin(), candidates.end(),
                                      [&](int candidate) { return functions[candidate].file == file; });
        for (const int candidate : candidates) {
            const SourceFunction &function = functions[candidate];
            bool named = function.qualifier == qualifier;
            if (bare)
                named = here ? function.file == file : function.qualifier.isEmpty() && !function.fileLocal;
            // Overloads share a name and qualifier, so one call can add several indices; repeated
            // calls add none.
            if (named && !called.contains(candidate))
                called.append(candidate);
        }
    }
    return called;
}

QList<int> reachedFrom(const QList<SourceFunction> &functions, int from, bool (*stop)(const QString &file))
{
    // Serves as result, queue and visited set at once. It grows while the loop walks it by index,
    // and the check against duplicates makes recursive calls end. `stop` is asked about callees
    // only, so `from` is kept whatever its file.
    QList<int> reached{from};
    for (int next = 0; next < reached.size(); ++next) {
        const SourceFunction &function = functions[reached[next]];
        for (const int callee : calledBy(functions, function.file, function.body))
            if (!reached.contains(callee) && !stop(functions[callee].file))
                reached.append(callee);
    }
    return reached;
}

} // namespace testing

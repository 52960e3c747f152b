/*
 * Searches the application's sources as plain text, by regular expression, for dialogs and typing
 * declarations. foundEditors keeps the sources under the widget folders and collects the dialog
 * classes first, because a construction found in the second scan counts only if its class is in
 * that set. enclosingAt ties each match of that scan to the class or function around it. Findings
 * meet in one map keyed by name, so a dialog that also declares typing gets a single entry.
 */
#include "tests/support/EditorSources.h"

#include "tests/support/CodeSources.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace testing {

namespace {

// The subsystems whose widgets the user sees (the host and the composition
// show none of their own).
bool showsWidgets(const QString &name)
{
    // The trailing slash makes the prefix a whole folder name: agenda/Day.cpp passes,
    // agendas/Day.cpp does not.
    static const QStringList folders = {QStringLiteral("frame/"),         QStringLiteral("patients/"),
                                        QStringLiteral("consultations/"), QStringLiteral("prescriptions/"),
                                        QStringLiteral("agenda/"),        QStringLiteral("invoicing/"),
                                        QStringLiteral("administration/")};
    for (const QString &folder : folders)
        if (name.startsWith(folder))
            return true;
    return false;
}

int lineAt(const QString &text, qsizetype position)
{
    return int(text.left(position).count(QLatin1Char('\n'))) + 1;
}

// Where the parentheses opened at `open` close, or -1.
qsizetype closingOf(const QString &text, qsizetype open)
{
    // For (a(b)c) opened at 0 the depth runs 1, 2, 1, 0, giving 6 and not the inner 4.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// The class of the member function holding `position`, or the name of the
// free function holding it: the last definition written at the start of a
// line before it (a declaration, ended by ";", is none).
QString enclosingAt(const QString &text, qsizetype position)
{
    // A match must begin with a letter in the first column, which passes over ordinary indented
    // calls. In void Foo::bar( the groups are Foo and bar.
    static const QRegularExpression start(QStringLiteral(R"(^[A-Za-z][\w:<>,\s\*&]*?\b(?:(\w+)::)?(~?\w+)\s*\()"),
                                          QRegularExpression::MultilineOption);
    // Applied just after the closing parenthesis: a brace, or the single colon of an initialiser
    // list, marks a definition, even on a later line.
    static const QRegularExpression body(QStringLiteral(R"(^\s*(?:const\s*|override\s*|noexcept\s*|final\s*)*(?:\{|:[^:]))"));
    static const QStringList notNames = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                         QStringLiteral("switch"), QStringLiteral("return")};
    QString found;
    const QString before = text.left(position);
    for (auto it = start.globalMatch(before); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (notNames.contains(match.captured(2)) || match.captured(0).startsWith(QLatin1String("namespace")))
            continue;
        // The match ends on the opening parenthesis, hence the minus one. The whole text is
        // searched because the list may close after the position, which rules the match out.
        const qsizetype close = closingOf(text, match.capturedEnd() - 1);
        if (close < 0 || close > position || !body.match(text.mid(close + 1, 200)).hasMatch())
            continue;
        // In Foo::Foo( the pattern's leading letter uses up the first F, so group 1 stays empty
        // and group 2 gives Foo, still the class.
        found = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    }
    return found;
}

} // namespace

QList<FoundEditor> foundEditors()
{
    QList<CodeSource> sources;
    for (const CodeSource &source : codeSources())
        if (showsWidgets(source.name))
            sources.append(source);

    QMap<QString, FoundEditor> found;
    const auto note = [&](const QString &name, const QString &what, const QString &where) {
        // The first finding creates the entry; later ones append to both lists, keeping them
        // paired by index.
        FoundEditor &editor = found[name];
        editor.name = name;
        editor.found << what;
        editor.where << where;
    };

    // The dialog classes: QDialog, and whatever derives from one of them.
    static const QRegularExpression derivation(
        QStringLiteral(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)?\s*([\w:]+))"));
    QHash<QString, QString> baseOf;
    QHash<QString, QString> whereOf;
    for (const CodeSource &source : sources)
        for (auto it = derivation.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Only the first base is captured, and a class name met twice keeps its last base.
            baseOf.insert(match.captured(1), match.captured(2));
            whereOf.insert(match.captured(1),
                           source.name + QLatin1Char(':') + QString::number(lineAt(source.text, match.capturedStart())));
        }
    QSet<QString> dialogs = {QStringLiteral("QDialog")};
    // Hash order is arbitrary, so a class may be visited before its base is known as a dialog.
    // Passes repeat until one adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = baseOf.cbegin(); it != baseOf.cend(); ++it)
            if (dialogs.contains(it.value()) && !dialogs.contains(it.key())) {
                dialogs.insert(it.key());
                grew = true;
            }
    }
    for (const QString &dialog : dialogs)
        if (dialog != QLatin1String("QDialog"))
            note(dialog, QStringLiteral("dialog"), whereOf.value(dialog));

    static const QRegularExpression declaration(QStringLiteral(R"(\bunsavedtyping::declare(?:Applied)?\s*\()"));
    // new Foo( fills group 1 whatever the class, so the dialog set filters it below; QDialog box(
    // fills group 2.
    static const QRegularExpression built(QStringLiteral(R"(\bnew\s+(\w+)\s*\(|\b(QDialog)\s+\w+\s*[\(\{;])"));
    for (const CodeSource &source : sources) {
        for (auto it = declaration.globalMatch(source.text); it.hasNext();) {
            const qsizetype at = it.next().capturedStart();
            note(enclosingAt(source.text, at), QStringLiteral("declares"),
                 source.name + QLatin1Char(':') + QString::number(lineAt(source.text, at)));
        }
        for (auto it = built.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString dialog = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            if (!dialogs.contains(dialog))
                continue;
            const QString builder = enclosingAt(source.text, match.capturedStart());
            // A dialog's own way to open itself is the dialog's row.
            if (builder == dialog)
                continue;
            note(builder, QStringLiteral("builds ") + dialog,
                 source.name + QLatin1Char(':') + QString::number(lineAt(source.text, match.capturedStart())));
        }
    }
    // QMap keeps its keys sorted, which gives the order by name.
    return found.values();
}

} // namespace testing

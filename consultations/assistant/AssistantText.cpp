/*
 * Converts the markdown of a reply in two independent ways. The plain text comes from a chain of
 * regular expressions run over the string, with template variables swapped for numbered marks
 * beforehand and put back at the end. The HTML comes from parsing the markdown into a
 * QTextDocument and writing that document out again.
 */
#include "consultations/assistant/AssistantText.h"

#include "frame/ui/controls/HtmlFragmentWriter.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

namespace {

// Holds only letters: an underscore, star, bracket or backtick in it would be eaten by the
// expressions that run while it stands in the text.
const QString protectedMark = QStringLiteral("XPROTECTEDVARX");

// Replaces every match of `pattern` by its first group (or by `replacement`
// when one is given). False when the expression cannot be used.
bool replaceAll(QString &text, const QString &pattern, const QString &replacement,
                QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    const QRegularExpression expression(pattern, options);
    if (!expression.isValid())
        return false;
    // "\\1" in the replacement keeps the text of the first group; an empty replacement drops the
    // whole match.
    text.replace(expression, replacement);
    return true;
}

} // namespace

QString markdownToPlainText(const QString &markdown)
{
    constexpr auto multiLine = QRegularExpression::MultilineOption;
    QString text = markdown;

    // Template variables first: their underscores must survive the emphasis step.
    const QRegularExpression variable(QStringLiteral("\\[([A-Z_]+)\\]"));
    if (!variable.isValid())
        return markdown;
    QStringList variables;
    QString protectedText;
    qsizetype last = 0;
    // Each occurrence gets its own number, even when a name repeats, and its index in `variables`
    // is that number. "Bonjour [NOM_PATIENT]" becomes "Bonjour XPROTECTEDVARX0XPROTECTEDVARX",
    // with "[NOM_PATIENT]" stored at 0.
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        protectedText += text.mid(last, match.capturedStart() - last);
        protectedText += protectedMark + QString::number(variables.size()) + protectedMark;
        variables.append(match.captured(0));
        last = match.capturedEnd();
    }
    protectedText += text.mid(last);
    text = protectedText;

    // The steps run in order on the same string, and the first unusable expression stops the
    // chain. "1. **Dose**" becomes "1. Dose" at the bold step, then "- Dose" at the numbered-list
    // step. The patterns anchored with ^ or $ need the multi-line option, or they would match only
    // at the ends of the whole text.
    const bool done = replaceAll(text, QStringLiteral("^#{1,6}\\s*"), QString(), multiLine)
        && replaceAll(text, QStringLiteral("\\*\\*(.*?)\\*\\*"), QStringLiteral("\\1"))
        && replaceAll(text, QStringLiteral("_(.*?)_"), QStringLiteral("\\1"))
        && replaceAll(text, QStringLiteral("\\*(.*?)\\*"), QStringLiteral("\\1"))
        && replaceAll(text, QStringLiteral("`(.*?)`"), QStringLiteral("\\1"))
        && replaceAll(text, QStringLiteral("\\[(.*?)\\]\\((.*?)\\)"), QStringLiteral("\\1"))
        && replaceAll(text, QStringLiteral("^\\s*[-*+]\\s+"), QStringLiteral("- "), multiLine)
        && replaceAll(text, QStringLiteral("^\\s*\\d+\\.\\s+"), QStringLiteral("- "), multiLine)
        && replaceAll(text, QStringLiteral("^>\\s?"), QString(), multiLine)
        && replaceAll(text, QStringLiteral("\\n{3,}"), QStringLiteral("\n\n"))
        && replaceAll(text, QStringLiteral("[ \\t]+$"), QString(), multiLine);
    // `text` may be half converted and still hold the marks, so the untouched input is returned
    // instead.
    if (!done)
        return markdown;

    // Back to the bracketed names, the highest number first so that
    // "…X1X" is not taken for the start of "…X10X".
    for (qsizetype n = variables.size() - 1; n >= 0; --n)
        text.replace(protectedMark + QString::number(n) + protectedMark, variables[n]);
    return text.trimmed();
}

QString markdownToHtml(const QString &markdown)
{
    QTextDocument document;
    // The CommonMark dialect leaves out the GitHub extensions, so a pipe table is read as ordinary
    // text.
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectCommonMark
                                                                     | QTextDocument::MarkdownNoHTML));
    if (document.isEmpty() && !markdown.trimmed().isEmpty())
        return markdown;
    return htmlfragment::write(document) + QStringLiteral("<br/>");
}

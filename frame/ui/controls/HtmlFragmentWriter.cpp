/*
 * Turns a QTextDocument into a small HTML fragment and tells whether incoming HTML is fit to be
 * loaded. write walks the blocks in order and opens and closes list tags on the way; for each
 * block, blockStyle gives the alignment and runs the text, built with escapeText, runStyle and
 * isSafeHref. What these helpers do not handle, such as images, is left out of the result.
 * Document text and link targets get into the fragment through escapeText alone, and any new
 * output of that kind has to do the same.
 */
#include "frame/ui/controls/HtmlFragmentWriter.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <cmath>

namespace htmlfragment {

namespace {

// Works character by character in one pass, so the ampersands it writes are not escaped again.
// Quotes are replaced too because the result also goes into the href attribute.
QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        case 0x2028: // a line break inside a paragraph
        case '\n': out += QStringLiteral("<br/>"); break;
        case 0xFFFC: break; // an object (image) we never write back
        default: out += c;
        }
    }
    return out;
}

// A link we write back must lead to a web page or a mail: "javascript:",
// "file:", "data:" and the like are dropped, and the text stays.
bool isSafeHref(const QString &href)
{
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Strict parsing makes a malformed address invalid instead of repairing it. A relative link
    // such as page.html has no scheme and fails the test below.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// The hasProperty tests keep to what the run itself carries, so defaults are not written out. The
// values are fixed words, whole numbers and a colour name, none of which can hold a quote, so they
// go into the style attribute unescaped.
QString runStyle(const QTextCharFormat &format)
{
    QStringList styles;
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        styles << QStringLiteral("font-weight: bold");
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic())
        styles << QStringLiteral("font-style: italic");
    QStringList decorations;
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) && format.fontUnderline())
        decorations << QStringLiteral("underline");
    if (format.hasProperty(QTextFormat::FontStrikeOut) && format.fontStrikeOut())
        decorations << QStringLiteral("line-through");
    if (!decorations.isEmpty())
        styles << QStringLiteral("text-decoration: ") + decorations.join(QLatin1Char(' '));
    if (format.hasProperty(QTextFormat::FontPixelSize)) {
        styles << QStringLiteral("font-size: %1px").arg(format.intProperty(QTextFormat::FontPixelSize));
    } else if (format.hasProperty(QTextFormat::FontPointSize)) {
        // Sizes always travel in pixels.
        const long px = std::lround(format.doubleProperty(QTextFormat::FontPointSize) * 96.0 / 72.0);
        // For example 12 pt becomes 12 * 96 / 72 = 16 px, and 10.5 pt becomes 14 px. An explicit
        // pixel size takes precedence.
        styles << QStringLiteral("font-size: %1px").arg(px);
    }
    else if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // <font size="N"> read from older texts: the usual steps, in pixels.
        static const int steps[] = {10, 12, 14, 18, 24, 32, 48};
        // The bounds match the seven steps: -2 gives index 0 (10 px), 1 gives index 3 (18 px), 4
        // gives index 6 (48 px). An adjustment of 0 is the normal size and writes nothing.
        const int adjustment = qBound(-2, format.intProperty(QTextFormat::FontSizeAdjustment), 4);
        if (adjustment != 0)
            styles << QStringLiteral("font-size: %1px").arg(steps[adjustment + 2]);
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        styles << QStringLiteral("color: %1").arg(format.foreground().color().name());
    return styles.join(QStringLiteral("; "));
}

// The result begins with a space so that it can follow the tag name directly. Left alignment,
// explicit or not, gives an empty string.
QString blockStyle(const QTextBlock &block)
{
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (!block.blockFormat().hasProperty(QTextFormat::BlockAlignment))
        return {};
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral(" style=\"text-align: center\"");
    if (alignment & Qt::AlignRight)
        return QStringLiteral(" style=\"text-align: right\"");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral(" style=\"text-align: justify\"");
    return {};
}

QString runs(const QTextBlock &block)
{
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        QString text = escapeText(fragment.text());
        // A fragment made only of an object character is empty once escaped and must not leave an
        // empty span behind.
        if (text.isEmpty())
            continue;
        const QString style = runStyle(format);
        // Both values go into one arg call, which replaces the markers in a single pass. With two
        // chained calls, a text containing "%2" would itself be taken for a marker.
        if (!style.isEmpty())
            text = QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        if (format.isAnchor() && isSafeHref(format.anchorHref()))
            text = QStringLiteral("<a href=\"%1\">%2</a>").arg(escapeText(format.anchorHref()), text);
        out += text;
    }
    // A paragraph without text gets a line break as content, so that a blank line keeps its height
    // when the fragment is shown.
    return out.isEmpty() ? QStringLiteral("<br/>") : out;
}

bool isOrdered(const QTextList *list)
{
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return false;
    // Letters and Roman numerals count as ordered, but the numbering style itself is not written.
    default:
        return true;
    }
}

} // namespace

QString write(const QTextDocument &document)
{
    const QTextBlock first = document.begin();
    // An empty document gives an empty string, not an empty paragraph, so owners can test for "no
    // text". A single empty list item is still written.
    if (document.blockCount() == 1 && first.text().isEmpty() && !first.textList())
        return {};
    QString out;
    const QTextList *openList = nullptr;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        // Lists are told apart by object, not by style: two neighbouring lists of the same kind
        // are closed and opened separately. Closing comes before opening, so lists end up side by
        // side and not nested.
        if (list != openList && openList) {
            out += isOrdered(openList) ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
            openList = nullptr;
        }
        if (list) {
            if (!openList) {
                out += isOrdered(list) ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
                openList = list;
            }
            out += QStringLiteral("<li%1>%2</li>").arg(blockStyle(block), runs(block));
        } else {
            out += QStringLiteral("<p%1>%2</p>").arg(blockStyle(block), runs(block));
        }
    }
    // The loop closes a list only when it meets the block after it, so one that ends the document
    // is closed here.
    if (openList)
        out += isOrdered(openList) ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
    return out;
}

// Checks only that each tag begun is also finished. It does not match opening tags with closing
// ones, and an empty string passes.
bool isReadable(const QString &html)
{
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (html[i] != QLatin1Char('<'))
            continue;
        if (i + 1 >= n)
            return false; // cut off right where a tag starts
        const QChar next = html[i + 1];
        // "a < b" is text; only "<x", "</", "<!" and "<?" open a tag.
        if (!(next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?')))
            continue;
        QChar quote;
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const QChar c = html[j];
            // Inside quotes both angle brackets are plain characters, so a title such as "x > y"
            // does not end the tag. Only the kind of quote that opened the value closes it.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            } else if (c == QLatin1Char('<')) {
                return false;
            }
        }
        // The text ran out inside a tag or an unclosed attribute value, as happens when HTML has
        // been cut short.
        if (j >= n)
            return false;
        // Resumes after the closing bracket, as the loop adds one. Quotes in the text between
        // tags, such as an apostrophe, are therefore never taken for attribute quotes.
        i = j;
    }
    return true;
}

QString escape(const QString &text)
{
    return escapeText(text);
}

QString defaultStyleSheet()
{
    return QStringLiteral("p, li { margin-top: 0px; margin-bottom: 0px; }"
                          "ul, ol { margin-top: 0px; margin-bottom: 0px; }");
}

} // namespace htmlfragment

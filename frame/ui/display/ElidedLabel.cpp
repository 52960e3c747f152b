/*
 * Keeps the whole text in m_full and shows as much of it as the width allows. The text and line
 * setters, resizes and font or style changes lead to elide(), which takes chrome() off the width
 * and has fitted() cut or wrap the text. On one line the cut text is handed to QLabel, which
 * paints it; on several, paintEvent() draws the fitted lines itself. The width hints are measured
 * on m_full, so a label that was cut can still ask for its full width.
 */
#include "frame/ui/display/ElidedLabel.h"

#include "frame/text/PlainText.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget *parent) : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Server and user text: never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    // The whole text goes to QLabel first: with several lines elide() does not write it, so this
    // is what text() then reads.
    m_full = text;
    QLabel::setText(text);
    elide();
    updateGeometry();
}

int ElidedLabel::chrome() const
{
    // The label's own hint is its text's width and what it puts around it;
    // a wrapping label's hint is a paragraph's, so it is read from its margins.
    if (m_lines > 1) {
        const QMargins margins = contentsMargins();
        // indent() is negative while unset, and then counts as 0.
        return margins.left() + margins.right() + 2 * margin() + qMax(0, indent());
    }
    // For example, a hint of 108 around a text 100 wide leaves 8.
    return qMax(0, QLabel::sizeHint().width() - fontMetrics().horizontalAdvance(text()));
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Zero or a negative count becomes one line.
    m_lines = qMax(1, lines);
    setWordWrap(m_lines > 1);
    elide();
    updateGeometry();
}

// Counts lines by the same wrapping as fitted(), so the height asked for agrees with what is
// painted. It stops at the limit: a text that needs five lines gives 3 when m_lines is 3.
int ElidedLabel::linesFor(int room) const
{
    if (m_lines == 1 || m_full.isEmpty())
        return 1;
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < m_lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, room));
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines);
}

QString ElidedLabel::fitted(int room) const
{
    const QFontMetrics metrics = fontMetrics();
    if (m_lines == 1)
        return metrics.horizontalAdvance(m_full) <= room ? m_full : metrics.elidedText(m_full, Qt::ElideRight, qMax(0, room));
    // Line by line as the text wraps; what the last line cannot hold ends it with "…".
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < m_lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, room));
        const bool last = lines.size() == m_lines - 1;
        const QString rest = m_full.mid(line.textStart());
        // Text remains after the last allowed line, so everything from that line's start is cut to
        // the room. With two lines, "alpha beta gamma delta" may break before "gamma"; the second
        // then elides "gamma delta". simplified() turns line breaks into spaces, since
        // paintEvent() would split on them.
        if (last && line.textStart() + line.textLength() < m_full.size())
            lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, qMax(0, room));
        else
            lines << m_full.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_lines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    if (m_lines == 1)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // With a chrome of 10, a width of 210 wraps in 200; two lines of 18 pixels then take 36, plus
    // the margins.
    const int lines = linesFor(width - chrome());
    return margins.top() + margins.bottom() + 2 * margin() + lines * fontMetrics().lineSpacing();
}

void ElidedLabel::setLeastText(const QString &text)
{
    m_least = text;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    // Measured on the whole text, not on the cut one QLabel holds, or a label once cut would not
    // ask for its room back.
    hint.setWidth(chrome() + fontMetrics().horizontalAdvance(m_full));
    if (m_lines > 1)
        hint.setHeight(heightForWidth(hint.width()));
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    // A few letters and the ellipsis say that something is there to read.
    const int few = fontMetrics().horizontalAdvance(m_full.left(3) + QChar(0x2026));
    // A text 25 wide asks for 25 even if three letters and "…" would take 40; a longer one may
    // shrink to 40. A least text 60 wide raises either to 60, the chrome coming on top.
    least.setWidth(qMax(qMin(sizeHint().width(), chrome() + few), chrome() + fontMetrics().horizontalAdvance(m_least)));
    if (m_lines > 1) {
        const QMargins margins = contentsMargins();
        // Squeezed, a wrapping label still keeps the height of one line.
        least.setHeight(margins.top() + margins.bottom() + 2 * margin() + fontMetrics().lineSpacing());
    }
    return least;
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Both can change the letters' widths, so the old cut may no longer fit.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    // Until a layout has placed it, its width says nothing of its room.
    const int room = testAttribute(Qt::WA_Resized) ? width() - chrome() : QWIDGETSIZE_MAX;
    const QString shown = room >= QWIDGETSIZE_MAX ? m_full : fitted(room);
    // A wrapped text counts as cut when it ends with "…", unless the full text ends with one
    // itself.
    const bool whole = m_lines == 1 ? shown == m_full : !shown.endsWith(QChar(0x2026)) || m_full.endsWith(QChar(0x2026));
    // On several lines the text stays whole and the painting is cut: a
    // layout that passes through a narrow width on its way changes nothing
    // a reader of text() sees.
    if (m_lines == 1 && shown != text())
        QLabel::setText(shown);
    setToolTip(whole ? QString() : plainToolTip(m_full));
    update();
}

bool ElidedLabel::isElided() const
{
    if (m_lines == 1)
        return text() != m_full;
    return shownText().endsWith(QChar(0x2026)) && !m_full.endsWith(QChar(0x2026));
}

QString ElidedLabel::shownText() const
{
    if (m_lines == 1)
        return text();
    // The same width as the text rectangle in paintEvent(), so lines are wrapped for the room they
    // are drawn in.
    return testAttribute(Qt::WA_Resized) ? fitted(contentsRect().width() - 2 * margin() - qMax(0, indent())) : m_full;
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    if (m_lines == 1) {
        QLabel::paintEvent(event);
        return;
    }
    // Calls QFrame and not QLabel: the frame is still drawn, but QLabel does not paint its own
    // text under the fitted lines.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect().adjusted(margin() + qMax(0, indent()), margin(), -margin(), -margin());
    const QStringList lines = shownText().split(QLatin1Char('\n'));
    const int lineHeight = fontMetrics().lineSpacing();
    const int block = int(lines.size()) * lineHeight;
    int top = inside.top();
    // Two lines of 18 in a height of 60 start 12 down. A block taller than the room starts at its
    // top.
    if (alignment() & Qt::AlignVCenter)
        top += qMax(0, (inside.height() - block) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += qMax(0, inside.height() - block);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString &line : lines) {
        painter.drawText(QRect(inside.left(), top, inside.width(), lineHeight), int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}

/*
 * Draws an appointment as a rounded, coloured tile holding its start time and a name. Both paint()
 * overloads end in paintTile(), which picks between a single line and a wrapped layout according
 * to the height. For the wrapped one, nameLines() breaks the name and cuts it to the room
 * available. Measuring and drawing use the same fonts, which is what makes the computed widths
 * hold on screen.
 */
#include "agenda/page/AppointmentTile.h"

#include "frame/theme/Contrast.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace appointmenttile {

namespace {

const QFont &timeFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPointSizeF(11 * 0.75 * 96 / 72); // 11 logical points as the screen shows them
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

const QFont &nameFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(12);
        f.setWeight(QFont::Medium);
        return f;
    }();
    return font;
}

} // namespace

QString title(const Appointment &appointment)
{
    // A patient name that is set wins even if it is empty; the description is used when there is
    // none.
    return appointment.patientFullName ? *appointment.patientFullName : appointment.description;
}

QString startText(const Appointment &appointment)
{
    const QTime t = appointment.startDate.time();
    // The hour is not padded but the minute is: five past eight gives "8:05" and a trailing space.
    return QString::number(t.hour()) + QLatin1Char(':') + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
        + QLatin1Char(' ');
}

QColor textColor(const QColor &background)
{
    return theme::textOn(background);
}

// Works in two passes: QTextLayout finds where the name wraps, then each piece is cut to its line.
// The first line is narrower by firstIndent, the room the time takes. No room or no lines gives an
// empty list.
QStringList nameLines(const QString &name, double width, double firstIndent, int maxLines)
{
    const QFontMetricsF metrics(nameFont());
    QStringList lines;
    if (maxLines < 1 || width <= 0)
        return lines;
    QTextLayout layout(name, nameFont());
    layout.beginLayout();
    // Start and length of each line, counted in characters of the name.
    QList<QPair<int, int>> spans;
    while (spans.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // With a width of 100 and an indent of 35, the first line gets 65 and the following ones
        // 100. The floor of 1 keeps the width positive when the indent exceeds it.
        line.setLineWidth(std::max(1.0, width - (spans.isEmpty() ? firstIndent : 0)));
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const double room = std::max(0.0, width - (i == 0 ? firstIndent : 0));
        // True on the last line when text is left over. If that line covers characters 8 to 14 of
        // a 20-character name, 15 is below 20, so everything from 8 on goes to elidedText() and
        // the cut becomes visible.
        const bool more = i == spans.size() - 1 && spans[i].first + spans[i].second < name.size();
        // A word wider than its line and the rest that has no line left are
        // both cut with an ellipsis, never at the tile's edge.
        const QString text = (more ? name.mid(spans[i].first) : name.mid(spans[i].first, spans[i].second)).trimmed();
        QString shown = metrics.elidedText(text, Qt::ElideRight, room);
        // The ellipsis itself may overhang by a fraction: cut once more.
        for (double less = 1; !shown.isEmpty() && metrics.horizontalAdvance(shown) > room && less < room; ++less)
            shown = metrics.elidedText(text, Qt::ElideRight, room - less);
        // When not even the ellipsis fits, the line is left blank but still added, so the lines
        // after it keep their positions.
        if (metrics.horizontalAdvance(shown) > room)
            shown.clear();
        lines << shown;
    }
    return lines;
}

namespace {

void paintTile(QPainter &painter, const QRectF &bounds, const Appointment &appointment, bool compact, double opacity)
{
    if (bounds.width() < 2 || bounds.height() < 2)
        return;
    // Paired with a restore() on both ways out, so the pen, font and clip set here do not reach
    // the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = appointmentColor(appointment);
    // Multiplies the colour's own alpha instead of replacing it: 0.5 at an opacity of 0.6 becomes
    // 0.3.
    fill.setAlphaF(float(fill.alphaF() * opacity));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Keeps the text one pixel away from the left and right edges; top and bottom are not
    // narrowed.
    painter.setClipRect(bounds.adjusted(1, 0, -1, 0));
    // A tile of 100 by 40 leaves 91 by 34 for the text, or 91 by 40 when compact, where the
    // vertical margins are dropped.
    const QRectF inner = bounds.adjusted(5, compact ? 0 : 3, -4, compact ? 0 : -3);
    // A see-through fill is read as it shows over the white day under it.
    painter.setPen(textColor(fill));
    const QString time = appointment.isAllDay ? QString() : startText(appointment);
    painter.setFont(timeFont());
    const QFontMetricsF timeMetrics(timeFont());
    const double timeWidth = time.isEmpty() ? 0 : timeMetrics.horizontalAdvance(time);
    const QString name = title(appointment);
    const QFontMetricsF nameMetrics(nameFont());
    // A tile too low for two lines of the name gets the one-line layout even if the caller did not
    // ask for compact.
    if (compact || inner.height() < nameMetrics.height() * 2) {
        // One line: the time, the gap, the name cut to what is left.
        if (!time.isEmpty())
            painter.drawText(QRectF(inner.left(), inner.top(), timeWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, time);
        painter.setFont(nameFont());
        const double x = inner.left() + timeWidth + (time.isEmpty() ? 0 : 5);
        painter.drawText(QRectF(x, inner.top(), inner.right() - x, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(name, Qt::ElideRight, std::max(0.0, inner.right() - x)));
        painter.restore();
        return;
    }
    // The time on the first line, the name after it, wrapping below on up to four lines.
    painter.drawText(QRectF(inner.left(), inner.top(), timeWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, time);
    painter.setFont(nameFont());
    const double firstIndent = timeWidth + 5;
    // The height decides, between one and four lines: 50 pixels at a line spacing of 15 gives 3.
    const int maxLines = std::min(4, std::max(1, int(inner.height() / nameMetrics.lineSpacing())));
    const QStringList lines = nameLines(name, inner.width(), firstIndent, maxLines);
    // Drawing at a point places the baseline there, so the ascent is added to bring the top of the
    // text to the top of its line.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(inner.left() + (i == 0 ? firstIndent : 0),
                                 inner.top() + i * nameMetrics.lineSpacing() + nameMetrics.ascent()),
                         lines[i]);
    painter.restore();
}

} // namespace

void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, bool compact)
{
    paintTile(painter, bounds, appointment, compact, 1.0);
}

void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, const TileLook &look)
{
    if (!look.ghost) {
        paintTile(painter, bounds, appointment, look.compact, 1.0);
        return;
    }
    // A ghost is drawn from a copy carrying the times in the look, so its label shows the start it
    // would land on. A time that is not valid leaves the appointment's own in place.
    Appointment landing = appointment;
    if (look.start.isValid())
        landing.startDate = look.start;
    if (look.end.isValid())
        landing.endDate = look.end;
    paintTile(painter, bounds, landing, look.compact, calendartiles::ghostOpacity);
}

} // namespace appointmenttile

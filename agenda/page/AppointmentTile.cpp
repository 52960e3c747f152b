#include "agenda/page/AppointmentTile.h"

#include <QFontMetricsF>
#include <QTextLayout>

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
    return appointment.patientFullName ? *appointment.patientFullName : appointment.description;
}

QString startText(const Appointment &appointment)
{
    const QTime t = appointment.startDate.time();
    return QString::number(t.hour()) + QLatin1Char(':') + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
        + QLatin1Char(' ');
}

void paint(QPainter &painter, const QRectF &bounds, const Appointment &appointment, bool compact)
{
    if (bounds.width() < 2 || bounds.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appointmentColor(appointment));
    painter.drawRoundedRect(bounds, 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(bounds.adjusted(1, 0, -1, 0));
    const QRectF inner = bounds.adjusted(5, compact ? 0 : 3, -4, compact ? 0 : -3);
    painter.setPen(Qt::white);
    const QString time = appointment.isAllDay ? QString() : startText(appointment);
    painter.setFont(timeFont());
    const QFontMetricsF timeMetrics(timeFont());
    const double timeWidth = time.isEmpty() ? 0 : timeMetrics.horizontalAdvance(time);
    const QString name = title(appointment);
    const QFontMetricsF nameMetrics(nameFont());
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
    const int maxLines = std::min(4, std::max(1, int(inner.height() / nameMetrics.lineSpacing())));
    if (nameMetrics.horizontalAdvance(name) <= inner.width() - firstIndent) {
        painter.drawText(QPointF(inner.left() + firstIndent, inner.top() + nameMetrics.ascent()), name);
        painter.restore();
        return;
    }
    QTextLayout layout(name, nameFont());
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    QList<QPair<QTextLine, double>> placed;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const double indent = lines == 0 ? firstIndent : 0;
        line.setLineWidth(inner.width() - indent);
        line.setPosition(QPointF(indent, y));
        y += nameMetrics.lineSpacing();
        placed.append({line, indent});
        ++lines;
    }
    layout.endLayout();
    for (int i = 0; i < placed.size(); ++i) {
        const QTextLine &line = placed[i].first;
        const bool last = i == placed.size() - 1 && line.textStart() + line.textLength() < name.size();
        if (last) {
            const QString rest = name.mid(line.textStart());
            painter.drawText(QPointF(inner.left() + placed[i].second, inner.top() + line.y() + nameMetrics.ascent()),
                             nameMetrics.elidedText(rest, Qt::ElideRight, inner.width() - placed[i].second));
        } else {
            line.draw(&painter, inner.topLeft());
        }
    }
    painter.restore();
}

} // namespace appointmenttile

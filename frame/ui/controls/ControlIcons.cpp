/*
 * Turns a glyph name and a colour into an icon by drawing it with vector strokes. The public
 * function prepares one transparent pixmap for each of two pixel densities and scales the painter,
 * and the private one draws in grid units without knowing the final size. A new glyph needs a
 * value in the enum and a case in the switch.
 */
#include "frame/ui/controls/ControlIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace controlicons {

namespace {

// Every glyph is drawn on a 24-unit grid, like the usual icon sets.
void draw(QPainter &p, Glyph glyph, const QColor &color)
{
    // The stroke is in grid units too, so it shrinks with the icon: at size 20 it is 2 * 20 / 24,
    // about 1.7 px. Cases that change the pen or brush do not restore them, which works because
    // the caller makes a new painter for each glyph.
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Calendar:
        p.drawRoundedRect(QRectF(4, 5, 16, 15), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(7.5, 13, 3, 3));
        break;
    case Glyph::Clock:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
        break;
    case Glyph::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        break;
    case Glyph::Upload: {
        p.drawLine(QPointF(12, 15), QPointF(12, 4));
        QPainterPath arrow;
        arrow.moveTo(7.5, 8.5);
        arrow.lineTo(12, 4);
        arrow.lineTo(16.5, 8.5);
        p.drawPath(arrow);
        QPainterPath tray;
        tray.moveTo(4, 15);
        tray.lineTo(4, 20);
        tray.lineTo(20, 20);
        tray.lineTo(20, 15);
        p.drawPath(tray);
        break;
    }
    case Glyph::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::OpenEditor: {
        QPainterPath frame;
        frame.moveTo(11, 4);
        frame.lineTo(4, 4);
        frame.lineTo(4, 20);
        frame.lineTo(20, 20);
        frame.lineTo(20, 13);
        p.drawPath(frame);
        p.drawLine(QPointF(11, 13), QPointF(20, 4));
        p.drawLine(QPointF(14, 4), QPointF(20, 4));
        p.drawLine(QPointF(20, 4), QPointF(20, 10));
        break;
    }
    case Glyph::Error:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        // The mark is drawn in white over the disc, so it must come after it. The round cap is
        // what turns the single point below into a dot.
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 17));
        break;
    case Glyph::ExpandMore: {
        QPainterPath chevron;
        chevron.moveTo(7, 10);
        chevron.lineTo(12, 15);
        chevron.lineTo(17, 10);
        p.drawPath(chevron);
        break;
    }
    case Glyph::ListNumbered: {
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10, 6 + i * 6), QPointF(20, 6 + i * 6));
        // The font size is in grid units and scales with the painter. Each number's box is centred
        // on its line: for i = 1 it runs from 8 to 16, and the line lies at 12.
        QFont f;
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        for (int i = 0; i < 3; ++i)
            p.drawText(QRectF(2, 2 + i * 6, 7, 8), Qt::AlignCenter, QString::number(i + 1));
        break;
    }
    case Glyph::ListBulleted:
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10, 6 + i * 6), QPointF(20, 6 + i * 6));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(5, 6 + i * 6), 1.8, 1.8);
        break;
    case Glyph::Microphone:
        p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
        // Starts at the left (180 degrees) and runs counter-clockwise through the bottom to the
        // right. Its lowest point is y = 18, where the stem starts.
        p.drawArc(QRectF(5.5, 6, 13, 12), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 18), QPointF(12, 21));
        break;
    }
}

} // namespace

QIcon icon(Glyph glyph, const QColor &color, int size)
{
    QIcon result;
    for (const qreal scale : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap has undefined content, so it must be cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter already works in device-independent pixels, so the same factor serves both
        // densities: at size 20 the grid covers 20 units, which are 40 real pixels at scale 2.
        painter.scale(size / 24.0, size / 24.0);
        draw(painter, glyph, color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace controlicons

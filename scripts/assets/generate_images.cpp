// Draws the application's pictures into assets/images: the logo, the login
// illustration, the two sign-up illustrations and the appointment picture.
// Flat, on-brand shapes only; run by scripts/generate-assets.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The palette shared by the drawings: a change here shows in each picture that uses the colour.
const QColor primary(0x10, 0x7A, 0xCA);
const QColor primaryDark(0x0B, 0x5E, 0x9E);
const QColor sky(0xE3, 0xF0, 0xFA);
const QColor mint(0x4D, 0xB6, 0xAC);
const QColor coat(0xFF, 0xFF, 0xFF);
const QColor skin(0xF1, 0xC2, 0x9A);
const QColor hair(0x3E, 0x2C, 0x23);

// Paints a cross centred on c and `size` wide and high, from two rounded bars a third as thick: a
// size of 150 gives arms of 50. It fills with its own colour and leaves the painter's pen and
// brush alone.
void cross(QPainter &p, QPointF c, qreal size, const QColor &colour)
{
    const qreal arm = size / 3.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(c.x() - arm / 2, c.y() - size / 2, arm, size), arm * 0.25, arm * 0.25);
    path.addRoundedRect(QRectF(c.x() - size / 2, c.y() - arm / 2, size, arm), arm * 0.25, arm * 0.25);
    // Must be set before simplified(). Under the default odd-even rule the centre square, covered
    // by both bars, would count as outside and stay empty.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path.simplified(), colour);
}

// The logo is drawn on a 512 px square; `side` is the size of the image made.
QImage logo(int side = 512)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground around the shield has to be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are those of the 512 square. For a side of 160 the factor is
    // 0.3125, and the 16-unit rim comes out 5 px wide.
    p.scale(side / 512.0, side / 512.0);
    // A rounded shield in two blues with a white cross and a pulse line.
    QPainterPath shield;
    // Four curves run clockwise from the top point to the tip at the bottom and back. The halves
    // mirror each other around x = 256: the corners at 460 and 52 are both 204 away, so move them
    // in pairs.
    shield.moveTo(256, 28);
    shield.cubicTo(330, 70, 400, 84, 460, 84);
    shield.cubicTo(462, 280, 400, 410, 256, 486);
    shield.cubicTo(112, 410, 50, 280, 52, 84);
    shield.cubicTo(112, 84, 182, 70, 256, 28);
    QLinearGradient g(0, 28, 0, 486);
    g.setColorAt(0, QColor(0x2B, 0x9A, 0xE8));
    g.setColorAt(1, primaryDark);
    // A white rim keeps the shield readable on the blue rail as on white pages.
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    cross(p, QPointF(256, 226), 190, Qt::white);
    QPen pulse(QColor(0x4D, 0xD0, 0xC4), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pulse);
    QPainterPath line;
    line.moveTo(120, 370);
    line.lineTo(200, 370);
    line.lineTo(228, 330);
    line.lineTo(262, 410);
    line.lineTo(292, 350);
    line.lineTo(312, 370);
    line.lineTo(392, 370);
    // The shield's gradient brush is still set and also fills the area under the beats. It matches
    // the shield beneath, so nothing shows; another brush here would.
    p.drawPath(line);
    return image;
}

// Covers the whole canvas, so the pictures that start with it need not clear their image first.
// Sizes are fractions of `size`, given in drawing units and not in pixels of a scaled image. It
// leaves the painter without a pen and with a faint white brush.
void backdrop(QPainter &p, const QSize &size, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, 0, size.width() * 0.3, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRect(QPoint(0, 0), size), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Both radii come from the width, which keeps the shape round on a tall canvas. At 1000 x 1400
    // the centre is (850, 168) and the radius 350, so the circle runs off the top and right edges
    // and is cut there.
    p.drawEllipse(QPointF(size.width() * 0.85, size.height() * 0.12), size.width() * 0.35, size.width() * 0.35);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(size.width() * 0.1, size.height() * 0.9), size.width() * 0.45, size.width() * 0.45);
    // A few small crosses as a quiet pattern.
    for (const QPointF &c : {QPointF(0.14, 0.16), QPointF(0.86, 0.7), QPointF(0.22, 0.62), QPointF(0.75, 0.28)})
        cross(p, QPointF(c.x() * size.width(), c.y() * size.height()), size.width() * 0.05, QColor(255, 255, 255, 60));
}

// `base` is the point between the feet, and each measure is a fraction of s, so the figure scales
// as one. Parts are painted from back to front: changing the order changes what hides what.
void doctor(QPainter &p, QPointF base, qreal s)
{
    // A standing doctor, flat style: s is the figure's height.
    const qreal cx = base.x();
    // With a base at y = 1235 and a height of 820, the top is 415 and a fraction of 0.5 falls at
    // 825.
    const qreal top = base.y() - s;
    p.setPen(Qt::NoPen);
    // Legs
    p.setBrush(QColor(0x26, 0x3B, 0x5E));
    // The legs start at 0.62, behind the coat that ends at 0.74, so no gap shows at the hem.
    p.drawRoundedRect(QRectF(cx - s * 0.11, top + s * 0.62, s * 0.09, s * 0.36), s * 0.03, s * 0.03);
    p.drawRoundedRect(QRectF(cx + s * 0.02, top + s * 0.62, s * 0.09, s * 0.36), s * 0.03, s * 0.03);
    p.setBrush(QColor(0x1B, 0x1B, 0x1B));
    // The shoes end at 0.965 + 0.035 = 1.0, exactly on the base line.
    p.drawRoundedRect(QRectF(cx - s * 0.13, top + s * 0.965, s * 0.12, s * 0.035), s * 0.015, s * 0.015);
    p.drawRoundedRect(QRectF(cx + s * 0.01, top + s * 0.965, s * 0.12, s * 0.035), s * 0.015, s * 0.015);
    // Coat
    QPainterPath body;
    body.moveTo(cx - s * 0.17, top + s * 0.27);
    // The control point at 0.22 is not reached: the shoulder line peaks at 0.245, the height where
    // the shirt starts.
    body.quadTo(cx, top + s * 0.22, cx + s * 0.17, top + s * 0.27);
    body.lineTo(cx + s * 0.2, top + s * 0.74);
    body.lineTo(cx - s * 0.2, top + s * 0.74);
    body.closeSubpath();
    p.setBrush(coat);
    p.drawPath(body);
    // Shirt and tie in the V of the coat
    QPainterPath shirt;
    shirt.moveTo(cx - s * 0.06, top + s * 0.245);
    shirt.lineTo(cx + s * 0.06, top + s * 0.245);
    // The V closes at 0.42, where the line down the front of the coat begins; move both together.
    shirt.lineTo(cx, top + s * 0.42);
    shirt.closeSubpath();
    p.setBrush(QColor(0x9C, 0xCC, 0xF2));
    p.drawPath(shirt);
    QPainterPath tie;
    tie.moveTo(cx - s * 0.015, top + s * 0.26);
    tie.lineTo(cx + s * 0.015, top + s * 0.26);
    tie.lineTo(cx + s * 0.022, top + s * 0.37);
    tie.lineTo(cx, top + s * 0.4);
    tie.lineTo(cx - s * 0.022, top + s * 0.37);
    tie.closeSubpath();
    p.setBrush(primaryDark);
    p.drawPath(tie);
    // Coat edges and pocket
    p.setPen(QPen(QColor(0xCF, 0xD8, 0xDC), s * 0.006));
    p.drawLine(QPointF(cx, top + s * 0.42), QPointF(cx, top + s * 0.74));
    p.drawRoundedRect(QRectF(cx + s * 0.06, top + s * 0.33, s * 0.07, s * 0.05), s * 0.01, s * 0.01);
    p.setPen(Qt::NoPen);
    p.setBrush(primary);
    // A pen in the pocket: it starts at 0.315 and so stands 0.015 above the pocket's edge at 0.33.
    p.drawRect(QRectF(cx + s * 0.075, top + s * 0.315, s * 0.012, s * 0.04));
    // Arms
    p.setBrush(coat);
    // The sleeves mirror each other, from 0.165 to 0.25 on either side of cx. The hands below are
    // centred at 0.207, the middle of a sleeve, and overlap its end at 0.64.
    p.drawRoundedRect(QRectF(cx - s * 0.25, top + s * 0.28, s * 0.085, s * 0.36), s * 0.04, s * 0.04);
    p.drawRoundedRect(QRectF(cx + s * 0.165, top + s * 0.28, s * 0.085, s * 0.36), s * 0.04, s * 0.04);
    p.setBrush(skin);
    p.drawEllipse(QPointF(cx - s * 0.207, top + s * 0.655), s * 0.035, s * 0.035);
    p.drawEllipse(QPointF(cx + s * 0.207, top + s * 0.655), s * 0.035, s * 0.035);
    // Clipboard in the right hand
    p.setBrush(QColor(0x8D, 0x6E, 0x63));
    // Painted after the hand, which it hides completely.
    p.drawRoundedRect(QRectF(cx + s * 0.16, top + s * 0.52, s * 0.13, s * 0.17), s * 0.01, s * 0.01);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(cx + s * 0.172, top + s * 0.54, s * 0.106, s * 0.14));
    p.setBrush(primary);
    // Lines of text, long and short in turn. The last one ends at 0.56 + 3 * 0.028 + 0.008 =
    // 0.652, inside the sheet that ends at 0.68.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(cx + s * 0.185, top + s * (0.56 + i * 0.028), s * (i % 2 ? 0.05 : 0.075), s * 0.008));
    // Stethoscope
    QPen tube(QColor(0x37, 0x47, 0x4F), s * 0.01, Qt::SolidLine, Qt::RoundCap);
    p.setPen(tube);
    // Without this the open curve would be filled between its two ends.
    p.setBrush(Qt::NoBrush);
    QPainterPath steth;
    steth.moveTo(cx - s * 0.07, top + s * 0.25);
    steth.cubicTo(cx - s * 0.1, top + s * 0.4, cx - s * 0.02, top + s * 0.48, cx - s * 0.06, top + s * 0.52);
    p.drawPath(steth);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    // The disc is centred just under the end of the tube at 0.52 and covers it.
    p.drawEllipse(QPointF(cx - s * 0.06, top + s * 0.53), s * 0.022, s * 0.022);
    // Neck and head
    p.setBrush(skin);
    // The neck spans 0.19 to 0.26: it laps over the collar, and the head painted next covers its
    // upper part.
    p.drawRoundedRect(QRectF(cx - s * 0.035, top + s * 0.19, s * 0.07, s * 0.07), s * 0.02, s * 0.02);
    p.drawEllipse(QPointF(cx, top + s * 0.13), s * 0.085, s * 0.1);
    p.setBrush(hair);
    QPainterPath hairPath;
    hairPath.moveTo(cx - s * 0.09, top + s * 0.13);
    hairPath.cubicTo(cx - s * 0.1, top + s * 0.02, cx + s * 0.1, top + s * 0.0, cx + s * 0.09, top + s * 0.12);
    hairPath.cubicTo(cx + s * 0.05, top + s * 0.07, cx - s * 0.03, top + s * 0.08, cx - s * 0.09, top + s * 0.13);
    p.drawPath(hairPath);
    // Face: eyes and a smile
    p.setBrush(QColor(0x3E, 0x2C, 0x23));
    p.drawEllipse(QPointF(cx - s * 0.03, top + s * 0.135), s * 0.008, s * 0.01);
    p.drawEllipse(QPointF(cx + s * 0.03, top + s * 0.135), s * 0.008, s * 0.01);
    p.setPen(QPen(QColor(0xA1, 0x5C, 0x3A), s * 0.006, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock. From 200 to 340
    // degrees the arc passes through 270, the bottom of the ellipse, which makes the mouth smile.
    p.drawArc(QRectF(cx - s * 0.03, top + s * 0.15, s * 0.06, s * 0.04), 200 * 16, 140 * 16);
}

// The picture is drawn on 1000 x 1400; `width` is the width of the image made.
QImage doctorPicture(int width = 1000)
{
    const QSize size(1000, 1400);
    // Both sides shrink by the same factor: a width of 450 gives 450 x 630. The image is not
    // cleared, because the backdrop paints all of it.
    QImage image(size * (width / 1000.0), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so that the fixed coordinates below hold for each width.
    p.scale(width / 1000.0, width / 1000.0);
    backdrop(p, size, QColor(0x2B, 0x9A, 0xE8), primaryDark);
    // A card behind the figure: a patient file with a heart-rate line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(120, 300, 420, 300), 28, 28);
    p.setBrush(sky);
    p.drawEllipse(QPointF(190, 370), 40, 40);
    p.setBrush(QColor(0xCF, 0xE3, 0xF5));
    p.drawRoundedRect(QRectF(250, 345, 220, 20), 10, 10);
    p.drawRoundedRect(QRectF(250, 380, 150, 16), 8, 8);
    p.setPen(QPen(mint, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The beat is an open line; a brush would fill the area between it and its ends.
    p.setBrush(Qt::NoBrush);
    QPainterPath beat;
    beat.moveTo(160, 510);
    beat.lineTo(260, 510);
    beat.lineTo(290, 455);
    beat.lineTo(330, 560);
    beat.lineTo(360, 490);
    beat.lineTo(385, 510);
    beat.lineTo(500, 510);
    p.drawPath(beat);
    p.setPen(Qt::NoPen);
    // Floor shadow and the doctor.
    p.setBrush(QColor(0, 0, 0, 40));
    // Painted first, so that the shoes, which end at y = 1235, stand on the shadow.
    p.drawEllipse(QPointF(620, 1230), 220, 36);
    doctor(p, QPointF(620, 1235), 820);
    return image;
}

QImage officePicture()
{
    const QSize size(900, 1200);
    // No alpha is needed: the backdrop is opaque and the picture is saved as JPG, which has none.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p, size, QColor(0x2B, 0x9A, 0xE8), primaryDark);
    p.setPen(Qt::NoPen);
    // Ground
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(90, 900, 720, 26), 13, 13);
    // The practice building
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(200, 420, 500, 490), 18, 18);
    p.setBrush(QColor(0xEC, 0xF4, 0xFB));
    // The roof overhangs the walls by 30 on each side and covers their top edge.
    p.drawRoundedRect(QRectF(170, 380, 560, 70), 18, 18);
    // The larger white cross shows around the red one as a rim. It ends at 300 + 75 = 375, just
    // above the roof at 380.
    cross(p, QPointF(450, 300), 150, Qt::white);
    cross(p, QPointF(450, 300), 110, QColor(0xE5, 0x39, 0x35));
    // Windows
    p.setBrush(sky);
    // Columns start at 245, 395 and 545, and the last ends at 655, which leaves 45 to the wall on
    // both sides. The second row ends at 710, clear of the door at 760.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(245 + col * 150, 490 + row * 130, 110, 90), 10, 10);
    // Door
    p.setBrush(primary);
    // The door ends at 910, level with the foot of the walls.
    p.drawRoundedRect(QRectF(390, 760, 120, 150), 10, 10);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(490, 840), 7, 7);
    // Trees
    for (qreal x : {130.0, 770.0}) {
        p.setBrush(QColor(0x6D, 0x4C, 0x41));
        p.drawRoundedRect(QRectF(x - 10, 800, 20, 110), 8, 8);
        p.setBrush(mint);
        // The crown reaches down to 850 and hides the top of the trunk, so it has to come second.
        p.drawEllipse(QPointF(x, 770), 62, 80);
    }
    return image;
}

QImage userPicture()
{
    const QSize size(900, 1200);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p, size, QColor(0x26, 0xA6, 0x9A), primaryDark);
    p.setPen(Qt::NoPen);
    // A profile card with an avatar and form lines.
    p.setBrush(QColor(0, 0, 0, 30));
    // The card's shadow: the same rectangle, 6 to the right and 16 lower, painted before the card.
    p.drawRoundedRect(QRectF(176, 316, 560, 640), 36, 36);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(170, 300, 560, 640), 36, 36);
    p.setBrush(sky);
    p.drawEllipse(QPointF(450, 450), 100, 100);
    p.setBrush(primary);
    p.drawEllipse(QPointF(450, 420), 40, 40);
    QPainterPath shoulders;
    shoulders.addEllipse(QPointF(450, 530), 70, 50);
    QPainterPath clip;
    clip.addEllipse(QPointF(450, 450), 100, 100);
    // The shoulders reach y = 580 but the avatar's circle ends at 550; the intersection cuts them
    // along its edge.
    p.drawPath(shoulders.intersected(clip));
    p.setBrush(QColor(0xDD, 0xE8, 0xF2));
    // The fields start at 600, 670, 740 and 810. The last ends at 850, so a fifth would run into
    // the button at 870.
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(QRectF(240, 600 + i * 70, 420, 40), 12, 12);
    }
    p.setBrush(primary);
    p.drawRoundedRect(QRectF(300, 870, 300, 44), 22, 22);
    // A check badge
    p.setBrush(mint);
    // Centred near the card's corner, so that it sticks out past the right edge at 730 and the top
    // at 300.
    p.drawEllipse(QPointF(690, 330), 52, 52);
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(666, 332), QPointF(684, 350), QPointF(716, 314)}));
    return image;
}

QImage appointmentPicture()
{
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    // The picture keeps its transparency around the disc, so the undefined pixels of the new image
    // must be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(QPointF(300, 300), 280, 280);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(130, 150, 340, 320), 28, 28);
    p.setBrush(primary);
    QPainterPath head;
    head.addRoundedRect(QRectF(130, 150, 340, 90), 28, 28);
    head.addRect(QRectF(130, 200, 340, 40));
    p.drawPath(head.simplified());
    p.setBrush(primaryDark);
    // The two rings sit 88 from the middle line x = 300 and are painted after the header, which
    // they overlap.
    p.drawRoundedRect(QRectF(200, 120, 24, 70), 12, 12);
    p.drawRoundedRect(QRectF(376, 120, 24, 70), 12, 12);
    p.setBrush(QColor(0xDD, 0xE8, 0xF2));
    // Twelve day cells: columns start at 160, 235, 310 and 385, and the last ends at 440, 30 from
    // the card's edge like the first.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRoundedRect(QRectF(160 + col * 75, 270 + row * 62, 55, 42), 8, 8);
    p.setBrush(mint);
    // Covers the cell of column 2 and row 1, counted from 0: 160 + 2 * 75 = 310 and 270 + 62 =
    // 332. A change to the grid must be repeated here.
    p.drawRoundedRect(QRectF(310, 332, 55, 42), 8, 8);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The target folder is the first argument; the default is relative to the working directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/images");
    QDir().mkpath(dir);
    bool ok = true;
    // The operator &= evaluates its right side even when ok is already false, so one failed save
    // does not keep the other pictures from being written.
    ok &= logo().save(dir + QStringLiteral("/logo_without_background.png"));
    ok &= doctorPicture().save(dir + QStringLiteral("/doctor.png"));
    ok &= officePicture().save(dir + QStringLiteral("/onboarding_medicaloffice.jpg"), "JPG", 88);
    ok &= userPicture().save(dir + QStringLiteral("/onboarding_user.jpg"), "JPG", 88);
    ok &= appointmentPicture().save(dir + QStringLiteral("/appointment.png"));
    // The same pictures drawn at the sizes they are mostly shown at, so that
    // a page decodes a few hundred kilobytes instead of the whole picture:
    // the logo at 80 and 72 px on screens of ratio 2, the login picture in
    // windows of 900 and 1280 px. Opaque pictures are kept without alpha.
    const QString scaled = dir + QStringLiteral("/prescaled");
    QDir().mkpath(scaled);
    // Drawn anew at the small size instead of shrunk from the large image, so the edges are
    // smoothed for that size.
    ok &= logo(160).save(scaled + QStringLiteral("/logo_without_background-160.png"));
    for (int width : {450, 640})
        ok &= doctorPicture(width)
                  .convertToFormat(QImage::Format_RGB32)
                  .save(scaled + QStringLiteral("/doctor-%1.png").arg(width));
    // A failed save gives exit code 1, which lets the calling script notice. The results of mkpath
    // are not tested: a folder that could not be made shows up as failed saves.
    return ok ? 0 : 1;
}

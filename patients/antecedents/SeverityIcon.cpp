/*
 * Draws a severity as a coloured glyph of the bundled icon font, either as a widget or as a QIcon.
 * The glyph and colour tables are static, so other screens can use the same signs without a
 * widget. All drawing goes through solidFont(), which loads the font once, on first use.
 */
#include "patients/antecedents/SeverityIcon.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

namespace {

QString solidFamily()
{
    // A static local, so the font is registered a single time. addApplicationFont returns -1 on
    // failure; the plain family name then serves as fallback.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/FontAwesome.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("FontAwesome") : families.first();
    }();
    return family;
}

} // namespace

SeverityIcon::SeverityIcon(SeverityType severity, int size, QWidget *parent)
    : QWidget(parent), m_severity(severity), m_size(size)
{
    setObjectName(QStringLiteral("severityIcon"));
    // Four pixels more than the glyph size, as in sizeHint(): size 24 gives a 28 by 28 widget.
    setFixedSize(size + 4, size + 4);
    // Called although m_severity is already set, because it also fills the tooltip, accessible
    // name and properties.
    setSeverity(severity);
}

void SeverityIcon::setSeverity(SeverityType severity)
{
    m_severity = severity;
    setToolTip(severityLabel(severity));
    setAccessibleName(severityLabel(severity));
    setProperty("glyph", int(glyphOf(severity)));
    setProperty("glyphColour", colourOf(severity).name());
    update();
}

void SeverityIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(colourOf(m_severity));
    painter.setFont(solidFont(m_size));
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(glyphOf(m_severity))));
}

QIcon SeverityIcon::solidIcon(char16_t glyph, const QColor &colour, int size)
{
    QIcon result;
    // One pixmap for normal screens and one for double density. Size 16 gives 16 pixels with a 14
    // pixel font, then 32 with 28.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(colour);
        painter.setFont(solidFont(size * scale * 7 / 8));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
        painter.end();
        // Set after painting, so that the rectangle and font size above count in real pixels; the
        // larger pixmap then still measures size by size.
        pixmap.setDevicePixelRatio(scale);
        result.addPixmap(pixmap);
    }
    return result;
}

char16_t SeverityIcon::glyphOf(SeverityType severity)
{
    switch (severity) {
    case SeverityType::mineur:
        return 0xF2CA;
    case SeverityType::modere:
        return 0xF2C9;
    case SeverityType::severe:
        return 0xF2C8;
    case SeverityType::chronique:
        return 0xF176;
    case SeverityType::aigue:
        return 0xF2C7;
    case SeverityType::invalidant:
        return 0xF193;
    }
    // Reached only by a value outside the enum, which gets the glyph of modere; colourOf falls
    // back to the grey of invalidant instead.
    return 0xF2C9;
}

QColor SeverityIcon::colourOf(SeverityType severity)
{
    switch (severity) {
    case SeverityType::mineur:
        return QColor(0x2E, 0x7D, 0x32);
    case SeverityType::modere:
        return QColor(0xFB, 0xC0, 0x2D);
    case SeverityType::severe:
        return QColor(0xF5, 0x7C, 0x00);
    case SeverityType::chronique:
        return QColor(0xFF, 0xAB, 0x40);
    case SeverityType::aigue:
        return QColor(0xD3, 0x2F, 0x2F);
    case SeverityType::invalidant:
        return QColor(0x75, 0x75, 0x75);
    }
    return QColor(0x75, 0x75, 0x75);
}

QFont SeverityIcon::solidFont(int pixelSize)
{
    QFont font(solidFamily());
    font.setFamilies({solidFamily()});
    font.setPixelSize(pixelSize);
    // Keeps Qt from taking a glyph this font lacks from another font, where the same code could
    // show a different sign.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

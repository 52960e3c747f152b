#include "patients/record/RecordIcons.h"

#include "frame/theme/Theme.h"

namespace recordicons {

QIcon icon(char16_t glyph, const QColor &colour, int size)
{
    return theme::icon(glyph, colour, size);
}

QLabel *glyphLabel(char16_t glyph, const QColor &colour, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    setGlyph(label, glyph, colour, size);
    return label;
}

void setGlyph(QLabel *label, char16_t glyph, const QColor &colour, int size)
{
    // Drawn as a picture: a style sheet would give a text glyph the
    // application's font instead of the icon font.
    label->setPixmap(theme::icon(glyph, colour, size).pixmap(size, size));
    label->setProperty("glyph", int(glyph));
    label->setProperty("glyphColour", colour.name());
}

} // namespace recordicons

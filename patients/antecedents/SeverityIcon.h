#pragma once

#include "frame/core/Enums.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

// The glyph and colour that tell an antecedent's severity at a glance, drawn
// with the bundled solid icon font (version 4.7: it has no U+F30C, so
// "chronique" draws U+F176, the same long upward arrow).
class SeverityIcon : public QWidget
{
    Q_OBJECT

public:
    // The toolkit's usual icon size unless one is given.
    explicit SeverityIcon(SeverityType severity, int size = 24, QWidget *parent = nullptr);

    SeverityType severity() const { return m_severity; }
    void setSeverity(SeverityType severity);

    static char16_t glyphOf(SeverityType severity);
    static QColor colourOf(SeverityType severity);
    // The solid icon font at a pixel size (its glyphs include the plus, U+F067).
    static QFont solidFont(int pixelSize);
    static inline constexpr char16_t plusGlyph = 0xF067;
    // A glyph of that font as an icon (painted: a style sheet would replace the font).
    static QIcon solidIcon(char16_t glyph, const QColor &colour, int size);

    QSize sizeHint() const override { return {m_size + 4, m_size + 4}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SeverityType m_severity;
    int m_size;
};

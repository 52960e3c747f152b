#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>

// The icon-font glyphs of the patient record.
namespace recordicons {

inline constexpr char16_t male = 0xE58E;
inline constexpr char16_t female = 0xE590;
inline constexpr char16_t maleFemale = 0xE58D;
inline constexpr char16_t archive = 0xE149;
inline constexpr char16_t wallet = 0xE850;
inline constexpr char16_t remove = 0xE872;
inline constexpr char16_t removeOutline = 0xE92B;
inline constexpr char16_t add = 0xE145;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t expandMore = 0xE5CF;
inline constexpr char16_t expandLess = 0xE5CE;
inline constexpr char16_t play = 0xE037;
inline constexpr char16_t resume = 0xE042;
inline constexpr char16_t event = 0xE878;
inline constexpr char16_t receipt = 0xE8B0;
inline constexpr char16_t pregnant = 0xE91E;
inline constexpr char16_t chart = 0xE6E1;
inline constexpr char16_t history = 0xE889;
inline constexpr char16_t stethoscope = 0xF109;

QIcon icon(char16_t glyph, const QColor &colour, int size = 24);
// A label showing one glyph.
QLabel *glyphLabel(char16_t glyph, const QColor &colour, int size, QWidget *parent = nullptr);
// Shows another glyph or colour in such a label; tests read the "glyph" and
// "glyphColour" properties.
void setGlyph(QLabel *label, char16_t glyph, const QColor &colour, int size);

} // namespace recordicons

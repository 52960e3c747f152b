#pragma once

#include <QColor>

// Text and marks on a colour that comes from data (an appointment type's,
// an agenda's, a user's): their colour is chosen from the background's
// luminance, never fixed, so that a bright "Vert" or "Jaune" still reads.
namespace theme {

// The relative luminance of a colour, 0 for black to 1 for white.
double relativeLuminance(const QColor &colour);
// How far apart two colours read, from 1:1 (the same) to 21:1 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The text colour on a fill of this colour: near black or white, whichever
// reads better. A see-through fill is read as it shows over `under`.
QColor textOn(const QColor &background, const QColor &under = QColor(Qt::white));

// The colour of a secondary line (a time, a place) on that fill: softer
// than textOn() where the softer one still reads at 4.5:1, textOn() itself
// where it would not.
QColor quietTextOn(const QColor &background, const QColor &under = QColor(Qt::white));

// A colour from data written as text on `background` (its own tint, a white
// card): itself where it reads at 4.5:1, darkened until it does where it
// is too light, as "#00FF00" is on white.
QColor inkOn(const QColor &colour, const QColor &background = QColor(Qt::white));

// `colour` laid at `opacity` over `under`, as a tinted chip shows it.
QColor blend(const QColor &colour, double opacity, const QColor &under = QColor(Qt::white));
// A colour as it shows when painted over `under`: itself when opaque.
QColor shownOver(const QColor &colour, const QColor &under = QColor(Qt::white));

} // namespace theme

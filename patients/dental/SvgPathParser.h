#pragma once

#include <QPainterPath>
#include <QString>

#include <optional>

// SVG path data ("d") read into a QPainterPath: every command (M L H V C S Q
// T A Z, absolute and relative), implicit repetition, compact numbers
// ("-1.5e-3", ".5.5", "10-5") and arc flags ("a5 5 0 1010 0"). Arcs become
// cubic curves. The fill rule is nonzero. Nothing for malformed data.
std::optional<QPainterPath> parseSvgPathData(const QString &data);

#pragma once

#include <QColor>
#include <QIcon>

// The small line icons of the controls, drawn by us so that they stay sharp at
// every scale and take the colour of their context.
namespace controlicons {

enum class Glyph { Calendar, Clock, Search, Upload, Close, OpenEditor, Error, ExpandMore, Microphone, ListNumbered, ListBulleted };

QIcon icon(Glyph glyph, const QColor &color, int size = 20);

} // namespace controlicons

#pragma once

#include <QPainter>
#include <QRectF>

#include <functional>

// Draws the item at a data source index in the space a view gives it.
// `compact` is set where only one line fits (month cells, all-day strip).
using TilePainter = std::function<void(QPainter &painter, const QRectF &bounds, int index, bool compact)>;

namespace calendartiles {

// How the views mark the item being dragged and the place it would land.
void paintDragGhost(QPainter &painter, const QRectF &bounds, const QColor &color);

} // namespace calendartiles

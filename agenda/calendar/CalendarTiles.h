#pragma once

#include <QDateTime>
#include <QPainter>
#include <QRectF>

#include <functional>

// How a view asks for one item's tile.
struct TileLook
{
    // Only one line fits (month cells, all-day strip).
    bool compact = false;
    // The copy that follows the pointer while the item is dragged: drawn
    // see-through where it would land, written with the times it would take
    // there rather than the ones it holds.
    bool ghost = false;
    QDateTime start;
    QDateTime end;
};

// Draws the item at a data source index in the space a view gives it.
using TilePainter = std::function<void(QPainter &painter, const QRectF &bounds, int index, const TileLook &look)>;

namespace calendartiles {

// How much of its colour a dragged copy keeps over the grid under it.
inline constexpr double ghostOpacity = 0.6;

// The dashed outline that marks the dragged copy, drawn over its tile.
void paintDragGhost(QPainter &painter, const QRectF &bounds, const QColor &color);

} // namespace calendartiles

#pragma once

class QWidget;

// A sheet risen from the bottom of its parent whose height follows the
// pointer dragged from its top strip, as a share of the window's height
// between `minimumShare` and `maximumShare`. It starts at `openingShare`.
namespace sheetdrag {

inline constexpr int gripStrip = 28;

void makeDraggable(QWidget *sheet, double openingShare, double minimumShare, double maximumShare);

// The sheet's share of the window's height now (tests read it); 0 for a
// widget that was never made draggable.
double shareOf(const QWidget *sheet);

} // namespace sheetdrag

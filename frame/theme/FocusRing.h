#pragma once

class QWidget;

// The mark of the keyboard focus on every control that is not a text field:
// buttons, tool buttons, check boxes, tiles, lists. Many of them carry their
// own style sheet (no border, a transparent background) that hides whatever
// the style would draw, so the mark is drawn over the control by the frame,
// whatever its style. Text fields show their focus with their own border.
namespace theme {

// Follows the application's focus from now on; safe to call more than once.
void installFocusRing();

// Whether `widget` shows its focus with its own border, so the ring leaves it alone.
bool marksItsOwnFocus(const QWidget *widget);

} // namespace theme

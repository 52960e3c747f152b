#pragma once

// The left edge of a floating panel opened from a button, across an area
// (the window or its overlay) `areaWidth` wide: at the button's left edge
// while the panel fits up to the right edge; else pulled in to end 16 px
// before that edge; at 8 px when the area is narrower than the panel.
int floatingPanelLeft(int anchorLeft, int areaWidth, int panelWidth);

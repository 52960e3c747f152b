/*
 * Shifts a floating panel left when it would pass the area's right edge.
 */
#include "frame/ui/display/FloatingPlacement.h"

int floatingPanelLeft(int anchorLeft, int areaWidth, int panelWidth)
{
    if (anchorLeft + panelWidth <= areaWidth)
        return anchorLeft;
    // Anchor 200, panel 300, area 400: 500 passes 400, so the left is 84.
    const int pulledIn = areaWidth - panelWidth - 16;
    return pulledIn < 0 ? 8 : pulledIn;
}

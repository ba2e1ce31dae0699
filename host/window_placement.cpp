/*
 * Plain arithmetic on rectangles, with no call to the window system.
 */
#include "window_placement.h"

#include <algorithm>

namespace pos {

HostRect scaledOpenRect(int x, int y, int width, int height, int dpi)
{
    // At 120 dpi the scale is 1.25: 1280 x 720 at (10, 10) becomes 1600 x 900 at (12, 12).
    const double scale = static_cast<double>(dpi) / kBaseDpi;
    // static_cast truncates toward zero: 12.5 gives 12.
    return {static_cast<int>(x * scale), static_cast<int>(y * scale), static_cast<int>(width * scale),
        static_cast<int>(height * scale)};
}

HostRect fitInside(HostRect rect, HostRect area)
{
    if (area.width <= 0 || area.height <= 0) {
        return rect;
    }
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // Needs the sizes already cut: otherwise the upper bound could fall below the lower one, which
    // std::clamp does not allow.
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}

} // namespace pos

#pragma once

namespace pos {

// A window rectangle in pixels: origin and outer size.
struct HostRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const HostRect&) const = default;
};

// The 100 % scale: 96 dots per inch.
inline constexpr int kBaseDpi = 96;

// The opening rectangle of the main window: origin and outer size given in
// logical pixels, each scaled by dpi / 96 and truncated toward zero.
HostRect scaledOpenRect(int x, int y, int width, int height, int dpi);

// The rectangle moved and shrunk to lie inside the work area, so a window
// opened larger than a small screen never hides its bottom or right edge
// (where the till keeps Pay). An empty area leaves the rectangle as it is.
HostRect fitInside(HostRect rect, HostRect area);

} // namespace pos

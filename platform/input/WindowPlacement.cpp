/*
 * Fits a remembered window to the displays, size first and position second, because the position
 * test measures the already clamped width.
 */
#include "platform/input/WindowPlacement.h"

#include <algorithm>

namespace velkor {

namespace {

// How much of [a0, a1) lies in [b0, b1).
int Overlap(int a0, int a1, int b0, int b1) {
    // Ranges that don't meet give a negative difference, which max turns into 0: [0, 100) and
    // [150, 300) give 100 - 150.
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

WindowPlacement WindowPlacement::FitTo(const std::vector<DisplayArea>& displays) const {
    WindowPlacement p = *this;
    int maxWidth = 0, maxHeight = 0;
    for (const DisplayArea& d : displays) {
        maxWidth = std::max(maxWidth, d.width);
        maxHeight = std::max(maxHeight, d.height);
    }
    p.width = std::max(p.width, kMinWidth);
    p.height = std::max(p.height, kMinHeight);
    // The inner max lets the minimum win over a smaller display: if the widest is 400, the limit
    // is still 480.
    if (maxWidth > 0) p.width = std::min(p.width, std::max(maxWidth, kMinWidth));
    if (maxHeight > 0) p.height = std::min(p.height, std::max(maxHeight, kMinHeight));
    // One coordinate without the other is no position.
    if (!p.x || !p.y) {
        p.x.reset();
        p.y.reset();
        return p;
    }
    const int strip = kMinHeight / 4;
    const bool reachable = std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& d) {
        const int across = Overlap(*p.x, *p.x + p.width, d.x, d.x + d.width);
        const int down = Overlap(*p.y, *p.y + strip, d.y, d.y + d.height);
        return across * 2 >= p.width && down == strip;
    });
    if (!reachable) {
        p.x.reset();
        p.y.reset();
    }
    return p;
}

}  // namespace velkor

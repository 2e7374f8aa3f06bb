#pragma once
// Where the game window stands and how it shows: its windowed size and position in window points
// and whether it fills the screen (desktop fullscreen). The size and position are those of the
// window when not fullscreen, so leaving fullscreen goes back to them.
//
// A remembered placement may no longer fit: the screen changed, or the file was edited. FitTo
// keeps it usable on the displays there are now.

#include <optional>
#include <vector>

namespace velkor {

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;  // window points, in the desktop's coordinates
};

struct WindowPlacement {
    static constexpr int kMinWidth = 480;  // the smallest window the 1920x1080 layout still reads in
    static constexpr int kMinHeight = 270;

    int width = 1280;
    int height = 720;
    std::optional<int> x;  // no position: the system centres the window
    std::optional<int> y;
    bool fullscreen = false;

    // This placement made to fit `displays`: the size at least the minimum and at most the largest
    // display's; the position kept only when the window's title strip (its top kMinHeight / 4 points
    // across at least half its width) lies on one display, else dropped so the window opens
    // centred. With no displays known only the minimum applies.
    [[nodiscard]] WindowPlacement FitTo(const std::vector<DisplayArea>& displays) const;

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace velkor

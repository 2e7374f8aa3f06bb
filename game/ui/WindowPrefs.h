#pragma once
// The desktop window's size, position and mode, remembered in the save store between runs. These
// are the player's desktop settings, not progress: they are not rows of SavedKeys' table and no
// gameplay reads them. Keys (all integers):
//   "Window.Width", "Window.Height"  the windowed size in window points
//   "Window.X", "Window.Y"           the windowed position; absent: the window opens centred
//   "Window.Fullscreen"              1 fullscreen, 0 windowed
// Nothing is read until both sizes were written once; a size of zero or less counts as absent.

#include <optional>

#include "platform/input/WindowPlacement.h"

namespace VelkorProject {

class WindowPrefs {
   public:
    static constexpr const char* kWidth = "Window.Width";
    static constexpr const char* kHeight = "Window.Height";
    static constexpr const char* kX = "Window.X";
    static constexpr const char* kY = "Window.Y";
    static constexpr const char* kFullscreen = "Window.Fullscreen";

    // The remembered placement, or nullopt when none was saved.
    [[nodiscard]] static std::optional<velkor::WindowPlacement> Load();
    // Writes every key (the position keys only when the placement has one). False when the store
    // did not keep a write.
    static bool Save(const velkor::WindowPlacement& placement);
};

}  // namespace VelkorProject

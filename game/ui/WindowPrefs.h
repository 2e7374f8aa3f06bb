#pragma once
// The desktop window's size, position and mode, remembered in the save store between runs. These
// are the player's desktop settings, not progress: no gameplay reads them. Their rows sit with the
// display settings at the end of SavedKeys' table (so a save export carries them). Keys (all integers):
//   "Window.Width", "Window.Height"  the windowed size in window points
//   "Window.X", "Window.Y"           the windowed position; absent: the window opens centred
//   "Window.Fullscreen"              1 fullscreen, 0 windowed
// Nothing is read until both sizes were written once; a size of zero or less counts as absent.

#include <optional>
#include <string_view>

#include "game/progression/SavedKeys.h"
#include "platform/input/WindowPlacement.h"

namespace VelkorProject {

class WindowPrefs {
   public:
    static constexpr std::string_view kWidth = SavedKeys::WindowWidth.name;
    static constexpr std::string_view kHeight = SavedKeys::WindowHeight.name;
    static constexpr std::string_view kX = SavedKeys::WindowX.name;
    static constexpr std::string_view kY = SavedKeys::WindowY.name;
    static constexpr std::string_view kFullscreen = SavedKeys::WindowFullscreen.name;

    // The remembered placement, or nullopt when none was saved.
    [[nodiscard]] static std::optional<velkor::WindowPlacement> Load();
    // Writes every key (the position keys only when the placement has one). False when the store
    // did not keep a write.
    static bool Save(const velkor::WindowPlacement& placement);
};

}  // namespace VelkorProject

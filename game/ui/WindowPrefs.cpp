/*
 * Translates a window placement to and from integer preferences, treating the position as a pair
 * in both directions.
 */
#include "game/ui/WindowPrefs.h"

#include "platform/store/PlayerPrefs.h"

namespace VelkorProject {

using velkor::PlayerPrefs;
using velkor::WindowPlacement;

std::optional<WindowPlacement> WindowPrefs::Load() {
    const int width = PlayerPrefs::GetInt(kWidth, 0);
    const int height = PlayerPrefs::GetInt(kHeight, 0);
    if (width <= 0 || height <= 0) return std::nullopt;
    WindowPlacement p;
    p.width = width;
    p.height = height;
    // A lone coordinate is ignored, leaving both x and y unset.
    if (PlayerPrefs::HasKey(kX) && PlayerPrefs::HasKey(kY)) {
        p.x = PlayerPrefs::GetInt(kX);
        p.y = PlayerPrefs::GetInt(kY);
    }
    p.fullscreen = PlayerPrefs::GetInt(kFullscreen, 0) != 0;
    return p;
}

bool WindowPrefs::Save(const WindowPlacement& placement) {
    bool kept = PlayerPrefs::SetInt(kWidth, placement.width);
    // The write stands left of the && so that it runs even after an earlier one failed; a single
    // failure still makes the result false.
    kept = PlayerPrefs::SetInt(kHeight, placement.height) && kept;
    if (placement.x && placement.y) {
        kept = PlayerPrefs::SetInt(kX, *placement.x) && kept;
        kept = PlayerPrefs::SetInt(kY, *placement.y) && kept;
    }
    return PlayerPrefs::SetInt(kFullscreen, placement.fullscreen ? 1 : 0) && kept;
}

}  // namespace VelkorProject

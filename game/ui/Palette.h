#pragma once
// The colours that carry meaning on screen (health, mana, danger and the two currencies) under the
// player's chosen scheme. Under the game's own scheme every user keeps the colour its content was
// drawn with; under the colour-safe scheme each role takes a colour chosen so that every pair of
// roles stays apart for viewers with protanopia, deuteranopia and tritanopia (checked by
// simulating them, see PaletteTest), and the shape cues beside the colours (a cross on health, a
// drop on mana, a warning sign on danger) are shown.
//
// The choice is the saved key "ColourPalette" (SavedKeys::ColourPalette). Everything that draws a
// role asks Resolve(); PaletteSwatch does it for images, texts and sprites of the content and
// follows a change at once through Revision().

#include <array>

#include "platform/core/Value.h"
#include "platform/math/Color.h"

namespace VelkorProject {

enum class PaletteRole { Health, Mana, Danger, Rudra, Relic };

}  // namespace VelkorProject

VELKOR_ENUM_NAMES(VelkorProject::PaletteRole, "Health", "Mana", "Danger", "Rudra", "Relic");

namespace VelkorProject {

class Palette {
   public:
    enum class Scheme { Game = 0, ColourSafe = 1 };

    static constexpr std::array kRoles{PaletteRole::Health, PaletteRole::Mana, PaletteRole::Danger,
                                       PaletteRole::Rudra, PaletteRole::Relic};

    // The saved scheme (the game's own when absent or unknown).
    [[nodiscard]] static Scheme Current();
    // Saves the scheme and tells every swatch on screen.
    static void Choose(Scheme scheme);
    // Changes whenever the scheme may have changed (a choice, an imported save): swatches compare it.
    [[nodiscard]] static int Revision();
    static void Changed();

    // The colour-safe scheme's colour of a role (opaque).
    [[nodiscard]] static velkor::Color ColourSafe(PaletteRole role);
    // What a user that was drawn with `authored` shows now: `authored` under the game's scheme, the
    // role's colour-safe colour with the authored alpha under the other.
    [[nodiscard]] static velkor::Color Resolve(PaletteRole role, velkor::Color authored);
};

}  // namespace VelkorProject

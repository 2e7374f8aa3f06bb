#pragma once
// Paints this object's Graphic (an Image or a Text) or SpriteRenderer in a Palette role: the colour
// it was drawn with under the game's scheme, the role's colour-safe colour under the other. Only the
// colour is written; the alpha stays the object's own (flashes and fades keep working). `cue`, when
// set, is a shape drawn beside the colour (a cross, a drop, a warning sign): shown exactly while the
// colour-safe scheme is on. A change of scheme shows at the next frame on every active swatch.

#include "game/ui/Palette.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace VelkorProject {

class PaletteSwatch : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PaletteSwatch>& t);

    PaletteRole role = PaletteRole::Danger;
    velkor::Ref<velkor::GameObject> cue;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Paints the current scheme now.
    void Apply();

   private:
    velkor::Color authored_{};
    int applied_ = -1;  // the Palette revision last painted
};

}  // namespace VelkorProject

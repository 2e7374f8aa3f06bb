#pragma once
// The look of a collectible being taken. The Collectible on the same object keeps its rules: it
// applies its effect the moment the hero touches it and vanishes when its own fly-in reaches him,
// which at its speed takes a frame or two. So that the player sees the pickup go into the hero,
// once the collectible is collected this hides its renderers and sends a copy of `flight` (a
// FlyToHero with a glowing body and a sparkle) from where it lay, tinted in the pickup's colour.
// A rune takes `manaColor` when it turned out a mana rune.

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace velkor {
class GameObject;
}

namespace VelkorProject {

class PickupFlight : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PickupFlight>& t);

    velkor::Ref<velkor::GameObject> flight;  // a template with FlyToHero
    velkor::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    velkor::Color manaColor{0.3f, 0.55f, 1.0f, 1.0f};
    bool launched = false;

    void LateUpdate() override;

   private:
    [[nodiscard]] velkor::Color Tint() const;
};

}  // namespace VelkorProject

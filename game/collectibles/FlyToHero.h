#pragma once
// A visual flight into the hero: from where the object stands when first active, after `delay`
// seconds it flies to the hero's chest (target position + targetOffset, followed as he moves) along
// an arc over `duration` seconds, shrinking to shrinkTo of its scale, then hides `body`, plays
// `burst` and removes itself `linger` seconds later (never, when linger is below 0: something
// else owns its end). Game time, so a pause holds it. It decides
// nothing: what a collectible gives and when is the collectible's; this is only what the player
// sees of it.

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class FlyToHero : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FlyToHero>& t);

    velkor::Ref<velkor::Transform> target;  // the hero's when empty
    velkor::Vector3 targetOffset{0.0f, 1.2f, 0.0f};
    float delay = 0.0f;
    float duration = 0.35f;
    float arcHeight = 1.0f;  // highest point of the arc above the straight line
    float shrinkTo = 0.3f;
    float spin = 0.0f;  // degrees per second about y while it lasts
    float linger = 0.6f;
    velkor::Ref<velkor::GameObject> body;       // hidden on arrival
    velkor::Ref<velkor::ParticleSystem> burst;  // the sparkle played on arrival
    bool arrived = false;

    // The point the flight ends at, now.
    [[nodiscard]] velkor::Vector3 Destination() const;

    void Start() override;
    void LateUpdate() override;

   private:
    velkor::Vector3 from_;
    velkor::Vector3 scale_{1.0f, 1.0f, 1.0f};
    float age_ = 0.0f;
};

}  // namespace VelkorProject

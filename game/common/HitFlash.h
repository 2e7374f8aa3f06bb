#pragma once
// The body's answer to a hit: every mesh under the model turns towards flashColor for `duration`
// seconds of game time and then gets its own colours back, so a blow reads on the body that took it.
// A further hit during a flash starts the time again without stacking the tint. When the model's
// animator has a trigger "Hit", every flash also sets it (the characters' flinch). On death the owner
// calls SpawnDeathEffect(), which leaves a copy of `deathEffect` (a puff and a flash) where the body
// stood; the copy removes itself after `deathEffectLife` seconds.
//
// Enemy::TakeHit and Player::UpdateHealth call Flash() for every hit they accept; a refused hit (a
// dead or undamageable enemy, a shielded or dead hero) never reaches it.

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace velkor {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class HitFlash : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<HitFlash>& t);

    velkor::Ref<velkor::Transform> model;  // whose meshes flash; empty: the child "Model", else this object
    velkor::Color flashColor{1.0f, 0.92f, 0.88f, 1.0f};
    float strength = 0.7f;                        // 0 keeps the colours, 1 turns them fully to flashColor
    float duration = 0.12f;                       // seconds of game time
    velkor::Ref<velkor::GameObject> deathEffect;  // prefab placed at the body on death (may be empty)
    float deathEffectHeight = 1.0f;               // above this object's origin, in its own scale
    float deathEffectLife = 2.0f;

    void Flash();
    void SpawnDeathEffect();
    [[nodiscard]] bool isFlashing() const { return !saved_.empty(); }

    void Update() override;
    void OnDisable() override;

   private:
    struct Saved {
        velkor::Ref<velkor::MeshRenderer> renderer;
        velkor::Color color;
        velkor::Color emission;
    };
    velkor::Transform* Model() const;
    void Restore();

    std::vector<Saved> saved_;
    float left_ = 0.0f;
};

}  // namespace VelkorProject

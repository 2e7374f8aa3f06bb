#pragma once
// A live turret that turns to follow the hero and lobs a Projectile at him every 2 seconds (the
// first 2 seconds after it goes live). Its tell: the barrel swinging round, then a muzzle flash and
// a bang with each shot.

#include "game/common/HeroBase.h"
#include "platform/core/Reflection.h"

namespace velkor {
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class Projectile;

class Cannon : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Cannon>& t);

    velkor::Ref<HeroBase> player;                         // the hero, set when first active
    velkor::Ref<Projectile> projectile;                   // the template thrown
    velkor::Ref<velkor::Transform> projectileSpawnPoint;  // the muzzle
    float throwAngle = 30.0f;                             // degrees above the horizontal
    int damage = 5;
    float t = 0.0f;  // seconds towards the next shot

    // Shown for a moment at each shot (may be empty), and the shot's sound (may be null).
    velkor::Ref<velkor::GameObject> muzzleFlash;
    velkor::AudioClip* shotSound = nullptr;

    // A copy of `projectile` at the muzzle's position with no rotation, launched at the hero's
    // position raised by 1.5 with throwAngle and damage. Skipped without a hero, template or muzzle.
    void Fire();

    void Start() override;
    void Update() override;
    void OnDisable() override;

   private:
    velkor::Routine Flash();
};

}  // namespace VelkorProject

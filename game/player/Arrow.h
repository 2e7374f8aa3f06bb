#pragma once
// The straight-flying arrow of the main mode, shot by the hero's bow, archer enemies, the boss and
// the crossbow trap. It moves in the per-frame step along its own forward axis and finds hits with a
// ray reaching skinWidth beyond the frame's step (triggers included); an arrow created inside a
// target hits it when it first becomes active. It removes itself after Range / speed seconds.

#include <string>

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class AudioClip;
class Collider;
class GameObject;
}  // namespace velkor

namespace VelkorProject {

class Bow;

class Arrow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Arrow>& t);

    bool passThroughObjects = false;  // true: a hit does not remove the arrow
    velkor::LayerMask collisionMask{-1};
    velkor::Ref<velkor::GameObject> ImpactParticle;  // copied at each hit, removed 3 s later
    velkor::AudioClip* arrowShootSound = nullptr;    // played once on SoundManager's source
    float impactForce = 1.0f;                        // length factor of the push handed to the target

    // Call in the frame the arrow is created, before it first becomes active: the removal time is
    // fixed then from Range / speed.
    void SetParameters(float newSpeed, int newDamage, float newRange);

    [[nodiscard]] float get_speed() const { return speed; }
    [[nodiscard]] int get_damage() const { return damage; }
    [[nodiscard]] float get_Range() const { return Range; }
    [[nodiscard]] float get_skinWidth() const { return skinWidth; }

    // Created (parameters may still change) -> Flying (removal scheduled) -> Removed (a hit that
    // stops it; it does nothing more until the runtime takes it away at the end of the frame).
    enum class State { Created, Flying, Removed };
    [[nodiscard]] State state() const { return state_; }

    void Start() override;
    void Update() override;

   private:
    friend class Bow;
    void OnHit(velkor::Collider* c, velkor::Vector3 point);

    float speed = 35.0f;
    int damage = 1;
    float Range = 15.0f;
    float skinWidth = 1.5f;
    State state_ = State::Created;
};

}  // namespace VelkorProject

#pragma once
// A marker sprite on the ground under a moving owner (the boss). It keeps the rotation and height it
// had when first active while its owner turns, rises and falls, follows it across the ground, and
// shows only where there is ground right under it (a ray straight down, at most kReach long,
// against collisionMask).

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace velkor {
class SpriteRenderer;
}

namespace VelkorProject {

class PositionIndicator : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PositionIndicator>& t);

    static constexpr float kReach = 0.5f;

    velkor::LayerMask collisionMask;                              // the ground
    velkor::Ref<velkor::SpriteRenderer> spriteRenderer;           // own, found at creation
    velkor::Vector3 initPos;                                      // world position when first active
    velkor::Quaternion initRot = velkor::Quaternion::identity();  // world rotation then
    velkor::Ray ray;                                              // the last ray cast

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace VelkorProject

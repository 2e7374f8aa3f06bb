#pragma once
// The frame step the two turrets share (Cannon, CrossBow): turn about the vertical axis towards the
// hero and count towards the next shot.

#include "platform/math/Vector3.h"

namespace velkor {
class Transform;
}  // namespace velkor

namespace VelkorProject {

class HeroBase;

namespace TurretAim {

// Seconds between shots; the test is strictly greater, so a shot comes just after each interval.
inline constexpr float kShotInterval = 2.0f;
// The turn eases in: each frame covers deltaTime x kTurnRate of the remaining turn.
inline constexpr float kTurnRate = 3.0f;

// One frame of a live turret. With no hero, a dead hero or bossEntry set it does nothing and answers
// false. Otherwise it turns `turret` towards the hero (looking along hero - (own x, hero y, own z),
// interpolated by deltaTime x 3), adds deltaTime to `t` and, once `t` is above the interval, sets
// `t` to 0 and answers true: fire now.
bool Step(velkor::Transform& turret, const HeroBase* hero, float& t, float deltaTime);

}  // namespace TurretAim

}  // namespace VelkorProject

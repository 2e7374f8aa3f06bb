/*
 * Turns a turret and times its shots; the caller owns the timer t and fires in the frame that
 * answers true.
 */
#include "game/traps/TurretAim.h"

#include "game/common/HeroBase.h"
#include "game/traps/TrapRules.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace VelkorProject::TurretAim {

using namespace velkor;

bool Step(Transform& turret, const HeroBase* hero, float& t, float deltaTime) {
    if (!TrapRules::MayAct(hero)) return false;
    const Vector3 target = hero->transform()->position();
    const Vector3 own = turret.position();
    // Borrowing the hero's height makes the y part zero, so the turret never tilts: hero (3, 1, 4)
    // and turret (0, 5, 0) give (3, 0, 4).
    const Vector3 look = target - Vector3{own.x, target.y, own.z};
    // Straight above or below the hero there is no way to face: keep the heading.
    if (look.sqrMagnitude() > 1e-8f) {
        const Quaternion wanted = Quaternion::LookRotation(look);
        turret.set_rotation(Quaternion::Slerp(turret.rotation(), wanted, deltaTime * kTurnRate));
    }
    t += deltaTime;
    if (!(t > kShotInterval)) return false;
    t = 0.0f;
    return true;
}

}  // namespace VelkorProject::TurretAim

/*
 * Shoots an arrow at the hero when the attack key frame arrives, and tells the base class whether
 * that arrow could reach him. Attack is subscribed while the component is enabled. Attack and
 * HasLineOfFire both aim at LineOfFire::Target, so the line tested is the line shot along.
 */
#include "game/enemies/Enemy_Archer.h"

#include "game/enemies/LineOfFire.h"
#include "game/player/Arrow.h"
#include "platform/core/Runtime.h"

namespace VelkorProject {

using namespace velkor;

void Enemy_Archer::Reflect(TypeBuilder<Enemy_Archer>& t) {
    t.Field("enemyArrow", &Enemy_Archer::enemyArrow)
        .Field("arrowSpawnPoint", &Enemy_Archer::arrowSpawnPoint)
        .Field("arrowSpeed", &Enemy_Archer::arrowSpeed)
        .Field("arrowDamage", &Enemy_Archer::arrowDamage)
        .Field("arrowRange", &Enemy_Archer::arrowRange)
        .Field("lineOfFireMask", &Enemy_Archer::lineOfFireMask)
        .Method("Attack", &Enemy_Archer::Attack);
}

void Enemy_Archer::OnEnable() {
    // The lambda holds a bare `this`, so OnDisable has to undo the subscription.
    SubscribeAttack([this] { Attack(); });
}

void Enemy_Archer::OnDisable() {
    UnsubscribeAttack();
}

void Enemy_Archer::Attack() {
    if (!enemyArrow || !arrowSpawnPoint) return;
    // Must come before Instantiate, which copies the point's rotation. Without a hero the arrow
    // follows the point's current facing.
    if (Transform* hero = Hero()) arrowSpawnPoint->LookAt(LineOfFire::Target(*hero));
    Arrow* arrow = Instantiate(enemyArrow.get(), arrowSpawnPoint->position(), arrowSpawnPoint->rotation());
    if (!arrow) return;
    // With the default range of 15, a copy whose z scale is 1 is given 14.
    arrow->SetParameters(arrowSpeed, arrowDamage, arrowRange - arrow->transform()->localScale().z);
}

bool Enemy_Archer::HasLineOfFire() const {
    Transform* hero = Hero();
    if (!arrowSpawnPoint || !hero) return true;  // no shot to block
    const Vector3 from = LineOfFire::OnceFacing(*transform(), *arrowSpawnPoint, hero->position());
    return LineOfFire::Clear(from, LineOfFire::Target(*hero), lineOfFireMask);
}

}  // namespace VelkorProject

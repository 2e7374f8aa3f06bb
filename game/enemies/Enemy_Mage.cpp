/*
 * Lobs a projectile at the hero when the attack key frame arrives, and tells the base class
 * whether the way to him is free. Attack is subscribed only between OnEnable and OnDisable. Both
 * the throw and the test aim at LineOfFire::Target.
 */
#include "game/enemies/Enemy_Mage.h"

#include "game/enemies/LineOfFire.h"
#include "game/enemies/Projectile.h"
#include "platform/core/Runtime.h"

namespace VelkorProject {

using namespace velkor;

void Enemy_Mage::Reflect(TypeBuilder<Enemy_Mage>& t) {
    t.Field("projectile", &Enemy_Mage::projectile)
        .Field("projectileSpawnPoint", &Enemy_Mage::projectileSpawnPoint)
        .Field("throwAngle", &Enemy_Mage::throwAngle)
        .Field("damage", &Enemy_Mage::damage)
        .Field("lineOfFireMask", &Enemy_Mage::lineOfFireMask)
        .Method("Attack", &Enemy_Mage::Attack);
}

void Enemy_Mage::OnEnable() {
    SubscribeAttack([this] { Attack(); });
}

void Enemy_Mage::OnDisable() {
    UnsubscribeAttack();
}

void Enemy_Mage::Attack() {
    Transform* hero = Hero();
    // Unlike the archer's arrow, a throw needs a hero, because Launch is given a point to hit and
    // not a facing.
    if (!projectile || !projectileSpawnPoint || !hero) return;
    Projectile* shot =
        Instantiate(projectile.get(), projectileSpawnPoint->position(), Quaternion::identity());
    if (!shot) return;
    shot->Launch(LineOfFire::Target(*hero), throwAngle, damage);
}

bool Enemy_Mage::HasLineOfFire() const {
    Transform* hero = Hero();
    if (!projectileSpawnPoint || !hero) return true;  // no shot to block
    // Tested from where the spawn point will be after the turn, as the enemy may still be walking
    // with another facing.
    const Vector3 from = LineOfFire::OnceFacing(*transform(), *projectileSpawnPoint, hero->position());
    return LineOfFire::Clear(from, LineOfFire::Target(*hero), lineOfFireMask);
}

}  // namespace VelkorProject

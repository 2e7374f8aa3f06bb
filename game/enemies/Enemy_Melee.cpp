/*
 * Subscribes an empty Attack to the attack key frame while enabled, so that key frame changes
 * nothing here.
 */
#include "game/enemies/Enemy_Melee.h"

namespace VelkorProject {

using namespace velkor;

void Enemy_Melee::Reflect(TypeBuilder<Enemy_Melee>& t) {
    t.Method("Attack", &Enemy_Melee::Attack);
}

void Enemy_Melee::OnEnable() {
    SubscribeAttack([this] { Attack(); });
}

void Enemy_Melee::OnDisable() {
    UnsubscribeAttack();
}

void Enemy_Melee::Attack() {}

}  // namespace VelkorProject

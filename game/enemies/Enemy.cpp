#include "game/enemies/Enemy.h"

#include <limits>

namespace VelkorProject {

using namespace velkor;

void Enemy::Reflect(TypeBuilder<Enemy>& t) { t.Property("DistanceFromPlayer", &Enemy::DistanceFromPlayer); }

Transform* Enemy::Hero() const {
    if (!hero_) {
        if (GameObject* p = GameObject::FindWithTag("Player")) hero_ = p->transform();
    }
    return hero_.get();
}

float Enemy::DistanceFromPlayer() const {
    Transform* hero = Hero();
    if (!hero) return std::numeric_limits<float>::max();
    return Vector3::Distance(transform()->position(), hero->position());
}

}  // namespace VelkorProject

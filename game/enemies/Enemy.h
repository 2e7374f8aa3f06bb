#pragma once
// Base of every opponent of the main mode (the boss and the training target derive from it).

#include "platform/core/Reflection.h"

namespace VelkorProject {

class Enemy : public velkor::Component {
public:
    static void Reflect(velkor::TypeBuilder<Enemy>& t);

    // Straight-line 3-D distance between this enemy and the hero (the object tagged "Player");
    // with no hero in the scene, the largest float, so such an enemy is never the nearest.
    [[nodiscard]] virtual float DistanceFromPlayer() const;

protected:
    [[nodiscard]] velkor::Transform* Hero() const;

private:
    mutable velkor::Ref<velkor::Transform> hero_;
};

}  // namespace VelkorProject

#pragma once
// Anything that can be hit: the hero, every enemy, the training target. Hitters find it on the
// struck object with GetComponent<IDamageable>().

#include <string>

#include "platform/math/Vector3.h"

namespace VelkorProject {

class IDamageable {
   public:
    virtual ~IDamageable() = default;
    // damage: hit points; hitPoint: where the hit landed (world); hitDirection: the push, applied by
    // the victim as an instantaneous impulse whose length is the push's strength; attacker: the
    // hitting object's name ("" for arrows, swords, traps; a projectile's object name otherwise).
    virtual void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                         std::string attacker) = 0;
};

}  // namespace VelkorProject

#pragma once
// Something that can be hit and writes down every hit it takes, with the frame it came in: the
// target of the hero's, the enemies' and the traps' tests.

#include <string>
#include <utility>
#include <vector>

#include "game/common/IDamageable.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/math/Vector3.h"

namespace VelkorProject::testsupport {

struct Hit {
    int damage;
    velkor::Vector3 point;
    velkor::Vector3 direction;
    std::string attacker;
    long long frame;
};

class HitRecorder : public velkor::Component, public IDamageable {
   public:
    std::vector<Hit> hits;
    void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                 std::string attacker) override {
        hits.push_back({damage, hitPoint, hitDirection, std::move(attacker), velkor::Time::frameCount});
    }
};

}  // namespace VelkorProject::testsupport

#pragma once
// Where a ranged enemy's shot goes on the hero, and whether the static world is in its way.
//
// The rule: a shot leaving from point P (the spawn point where it will be once the enemy has turned
// to the hero, OnceFacing) has a line of fire when a ball of radius `clearance` swept from P to the
// hero's chest (his position raised by chestHeight) touches no solid collider on the blocking layers
// (the static world; the enemy prefabs name "Ground" and "Obstacle"). Triggers and every other layer
// (the hero, other enemies, pickups) never block. The sweep is tested as the ball at P plus five
// segments to the chest: the centre line and four lines offset by the radius across it, level and
// upright. Between two offset lines an edge may come up to 0.3 of the radius closer unseen.
//
// The clearance covers what a shot itself touches: an arrow hits whatever lies within 0.1 of where
// it appears (so an archer pressed against a pillar's face would lose every arrow to it), and a
// mage's bolt is a ball of radius 0.125. A mage's bolt arcs above the straight line, and the arena's
// walls and pillars stand on the ground with nothing overhanging, so a clear line means a clear arc.

#include "platform/core/LayerMask.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Transform;
}

namespace VelkorProject {

class LineOfFire {
   public:
    // Height above the hero's feet that archers and mages aim at.
    static constexpr float chestHeight = 1.5f;

    // The radius of the swept ball: the widest shot with a little room.
    static constexpr float clearance = 0.15f;

    [[nodiscard]] static velkor::Vector3 Target(const velkor::Transform& hero);
    // Where `point`, carried by `shooter`, will be once the shooter has turned to look at `lookAt`
    // (the full look-at an enemy makes when it halts to attack). The shot leaves from there, so that
    // is where its line is tested from, not from where the point is while the shooter still walks.
    [[nodiscard]] static velkor::Vector3 OnceFacing(const velkor::Transform& shooter,
                                                    const velkor::Transform& point, velkor::Vector3 lookAt);
    // True when nothing on `blocking` lies within `clearance` of the way from `from` to `to`.
    [[nodiscard]] static bool Clear(velkor::Vector3 from, velkor::Vector3 to, velkor::LayerMask blocking);
};

}  // namespace VelkorProject

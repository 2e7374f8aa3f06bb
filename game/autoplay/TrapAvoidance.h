#pragma once
// The bot's sense of the live traps: where the contact traps' volumes lie and where the stone
// shooter's arrows will fly, and the push (world x, z) that keeps the hero's feet out of both.
//
// Only live devices count (a hidden set is not found), so before the traps switch on the push is
// always zero and the bot plays as it did without traps. The lanes of a stone shooter push harder
// while its beams are lit: a volley is a second away.

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Collider;
}  // namespace velkor

namespace VelkorProject {

class StoneArrow;

class TrapAvoidance {
   public:
    // Distances in world units: how near a volume's edge or a lane the push starts.
    static constexpr float kVolumeMargin = 1.5f;
    static constexpr float kLaneMargin = 1.5f;

    // Looks for the live traps again (cheap enough every few frames, not every frame).
    void Scan();
    // The push away from every volume within kVolumeMargin of `hero` (from the nearest point of its
    // bounds, or its centre when he stands inside) and every lane within kLaneMargin (sideways off
    // the lane), stronger the nearer. Zero when nothing is near.
    [[nodiscard]] velkor::Vector2 Push(velkor::Vector3 hero) const;
    // Whether a straight dash of `length` from `from` along `way` (world x, z) would pass over a
    // contact trap's volume (grown by kDashMargin): a dive cannot stop or turn on the way.
    static constexpr float kDashMargin = 0.6f;
    [[nodiscard]] bool Crosses(velkor::Vector3 from, velkor::Vector2 way, float length) const;

   private:
    std::vector<velkor::Ref<velkor::Collider>> volumes_;
    std::vector<velkor::Ref<StoneArrow>> shooters_;
};

}  // namespace VelkorProject

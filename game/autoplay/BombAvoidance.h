#pragma once
// The bot's eye for the flying machine's bombs: the landing marks on the ground (BombMarker), and
// the push (world x, z) that walks the hero's feet off them before the bombs come down. A mark
// pushes from a little beyond its full-grown reach, harder the nearer the hero stands to its middle
// and the nearer its bomb is to landing. With no bomb falling the push is zero.

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace VelkorProject {

class BombMarker;

class BombAvoidance {
   public:
    // World units beyond a mark's reach where its push begins.
    static constexpr float kMargin = 1.0f;

    // Looks for the marks again (cheap enough every few frames).
    void Scan();
    // Away from the middle of every mark whose reach (plus kMargin) covers `hero`; zero elsewhere.
    [[nodiscard]] velkor::Vector2 Push(velkor::Vector3 hero) const;

   private:
    std::vector<velkor::Ref<BombMarker>> marks_;
};

}  // namespace VelkorProject

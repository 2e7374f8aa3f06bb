/*
 * Steers the bot around traps using references cached by Scan. Push and Crosses read those lists
 * without refreshing them, so Scan has to run first and again when traps appear; entries that have
 * since died or gone inactive are skipped at the point of use. Contact traps become axis-aligned
 * boxes flattened to the ground, and arrow lanes become segments from a spawn point out to the
 * arrow range. Push adds both kinds into one vector whose length is a strength, not a distance,
 * while Crosses looks at the boxes alone.
 */
#include "game/autoplay/TrapAvoidance.h"

#include <algorithm>

#include "game/traps/FanAttack.h"
#include "game/traps/NeedleAttack.h"
#include "game/traps/PoisonAttack.h"
#include "game/traps/StoneArrow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"

namespace VelkorProject {

using velkor::Collider;
using velkor::Ref;
using velkor::Vector2;
using velkor::Vector3;

namespace {

// Peak strengths, reached at zero distance. At equal distance a volume outweighs an idle lane but
// yields to a lit one.
constexpr float kVolumeWeight = 3.0f;
constexpr float kLaneWeight = 2.0f;
constexpr float kLitLaneWeight = 4.0f;

// World z lands in y, so every y of a Vector2 below is a world z.
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

template <typename T>
void AddVolumes(std::vector<Ref<Collider>>& out) {
    for (T* trap : velkor::Runtime::Current().FindObjectsOfType<T>()) {
        for (Collider* c : trap->gameObject()->template GetComponents<Collider>()) out.emplace_back(c);
    }
}

}  // namespace

void TrapAvoidance::Scan() {
    volumes_.clear();
    AddVolumes<FanAttack>(volumes_);
    AddVolumes<NeedleAttack>(volumes_);
    AddVolumes<PoisonAttack>(volumes_);
    shooters_.clear();
    for (StoneArrow* s : velkor::Runtime::Current().FindObjectsOfType<StoneArrow>())
        shooters_.emplace_back(s);
}

bool TrapAvoidance::Crosses(Vector3 from, Vector2 way, float length) const {
    if (way.magnitude() < 1e-3f) return false;
    const Vector2 dir = way.normalized();
    const Vector2 start = Flat(from);
    for (const Ref<Collider>& ref : volumes_) {
        const Collider* c = ref.get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        const velkor::Bounds b = c->bounds();
        const Vector2 lo = Flat(b.min()) - Vector2{kDashMargin, kDashMargin};
        const Vector2 hi = Flat(b.max()) + Vector2{kDashMargin, kDashMargin};
        // Samples a quarter of a unit apart: finer than any volume the map has.
        for (float s = 0.0f; s <= length; s += 0.25f) {
            // When length is no multiple of 0.25 the last stretch goes unsampled, but it is
            // shorter than the 0.6 margin, so a box touched there is still caught.
            const Vector2 at = start + dir * s;
            if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) return true;
        }
    }
    return false;
}

Vector2 TrapAvoidance::Push(Vector3 hero) const {
    const Vector2 p = Flat(hero);
    Vector2 push{0.0f, 0.0f};
    for (const Ref<Collider>& ref : volumes_) {
        const Collider* c = ref.get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        const velkor::Bounds b = c->bounds();
        const Vector2 lo = Flat(b.min()), hi = Flat(b.max());
        // Clamping yields the closest point of the box; for a hero inside, that is his own
        // position, and the distance becomes zero.
        const Vector2 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
        Vector2 away = p - nearest;
        float d = away.magnitude();
        if (d >= kVolumeMargin) continue;
        if (d < 1e-3f) {
            // Inside: out the way that is nearest the edge's centre line, i.e. away from the middle.
            away = p - Flat(b.center());
            if (away.magnitude() < 1e-3f) away = {1.0f, 0.0f};
            d = 0.0f;
        }
        // Falls linearly with distance: half a unit from the edge gives (1.5 - 0.5) / 1.5 * 3 = 2.
        push += away.normalized() * ((kVolumeMargin - d) / kVolumeMargin * kVolumeWeight);
    }
    for (const Ref<StoneArrow>& ref : shooters_) {
        const StoneArrow* s = ref.get();
        if (!s || !s->gameObject()->activeInHierarchy()) continue;
        const float weight = s->isShooting ? kLitLaneWeight : kLaneWeight;
        for (const Ref<velkor::Transform>& point : s->arrowSpawnPoint) {
            if (!point) continue;
            const Vector2 from = Flat(point->position());
            Vector2 along = Flat(point->forward());
            if (along.magnitude() < 1e-3f) continue;
            along = along.normalized();
            // The clamp ends the lane at the spawn point and at arrowRange, so a hero behind the
            // shooter or past the range is measured from the nearer end.
            const float s0 = std::clamp(Vector2::Dot(p - from, along), 0.0f, s->arrowRange);
            const Vector2 off = p - (from + along * s0);
            const float d = off.magnitude();
            if (d >= kLaneMargin) continue;
            // On the lane's line: step off to its left.
            const Vector2 side = d > 1e-3f ? off / d : Vector2{-along.y, along.x};
            push += side * ((kLaneMargin - d) / kLaneMargin * weight);
        }
    }
    return push;
}

}  // namespace VelkorProject

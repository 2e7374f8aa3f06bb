#include "game/autoplay/BombAvoidance.h"

#include "game/flying/BombMarker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using velkor::Ref;
using velkor::Vector2;
using velkor::Vector3;

namespace {

constexpr float kWeight = 3.0f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

}  // namespace

void BombAvoidance::Scan() {
    marks_.clear();
    for (BombMarker* m : velkor::Runtime::Current().FindObjectsOfType<BombMarker>()) marks_.emplace_back(m);
}

Vector2 BombAvoidance::Push(Vector3 hero) const {
    const Vector2 p = Flat(hero);
    Vector2 push{0.0f, 0.0f};
    for (const Ref<BombMarker>& ref : marks_) {
        const BombMarker* m = ref.get();
        if (!m || !m->gameObject()->activeInHierarchy()) continue;
        const float range = m->Reach() + kMargin;
        Vector2 away = p - Flat(m->transform()->position());
        const float d = away.magnitude();
        if (d >= range) continue;
        // Right on the mark's middle any way out will do; this one is fixed so the bot repeats.
        if (d < 1e-3f) away = {1.0f, 0.0f};
        // A bomb about to land pushes up to half as hard again as one just released.
        const float urgency = 1.0f + 0.5f * m->Progress();
        push += away.normalized() * ((range - d) / range * kWeight * urgency);
    }
    return push;
}

}  // namespace VelkorProject

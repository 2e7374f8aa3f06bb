#include "game/player/KnockBack.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// A slide can never last longer than this many physics steps (speed / friction of them at most);
// it only guards StopDistance against settings that never stop.
constexpr int kMaxSteps = 100000;
}  // namespace

void KnockBack::Reflect(TypeBuilder<KnockBack>& t) {
    t.Field("rigidbody", &KnockBack::rigidbody)
        .Field("drag", &KnockBack::drag)
        .Field("friction", &KnockBack::friction)
        .Method("StopDistance", &KnockBack::StopDistance);
}

void KnockBack::Awake() {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
}

float KnockBack::Damped(float speed, float dt) const {
    const float kept = speed * std::exp(-std::max(drag, 0.0f) * dt) - std::max(friction, 0.0f) * dt;
    return std::max(kept, 0.0f);
}

float KnockBack::StopDistance(float speed) const {
    const float dt = Time::fixedDeltaTime;
    float distance = 0.0f;
    for (int i = 0; i < kMaxSteps && speed > 0.0f; ++i) {
        speed = Damped(speed, dt);
        distance += speed * dt;
    }
    return distance;
}

void KnockBack::FixedUpdate() {
    Rigidbody* body = rigidbody.get();
    if (!body || body->isKinematic) return;
    const Vector3 v = body->velocity();
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    if (speed <= 0.0f) return;
    const float kept = Damped(speed, Time::deltaTime) / speed;
    body->set_velocity({v.x * kept, v.y, v.z * kept});
}

}  // namespace VelkorProject

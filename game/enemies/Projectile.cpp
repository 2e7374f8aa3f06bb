#include "game/enemies/Projectile.h"

#include <cmath>

#include "game/enemies/ContactHit.h"
#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject {

using namespace velkor;

void Projectile::Reflect(TypeBuilder<Projectile>& t) {
    t.Field("collisionMask", &Projectile::collisionMask)
        .Field("ImpactParticle", &Projectile::ImpactParticle)
        .Field("impactForce", &Projectile::impactForce)
        .Field("damage", &Projectile::damage)
        .Method("Launch", &Projectile::Launch)
        .Pooled();
}

namespace {

// Below this horizontal distance the target counts as straight above or below.
constexpr float kVertical = 1e-4f;
// Flight time of the straight shot used when nothing pulls the projectile down.
constexpr float kStraightFlightTime = 1.0f;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// With gravity g = -gravityY > 0, horizontal distance R and height difference H, an arc leaving at
// angle A lands on the target when Vz^2 = -g R^2 / (2 (H - R tan A)). That has no real answer when
// the target lies on or above the line through the start at angle A (or when nothing pulls down).
// Then the player should still see the throw reach its target, so:
//   - with gravity, the least-speed arc that passes through the target is used: it leaves halfway
//     between the line to the target and the vertical (45 degrees on level ground), with
//     v^2 = g (H + sqrt(R^2 + H^2));
//   - a target straight below is dropped onto (no speed), one straight above is thrown up to reach
//     its height;
//   - without downward gravity the projectile flies straight at the target, arriving in a second.
Projectile::Shot Projectile::Solve(Vector3 from, Vector3 target, float launchAngle, float gravityY) {
    const Vector3 flat{target.x - from.x, 0.0f, target.z - from.z};
    const float R = flat.magnitude();
    const float H = target.y - from.y;
    if (!(gravityY < 0.0f)) {
        const Vector3 v = (target - from) / kStraightFlightTime;
        if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z)) return {};
        return {v, kStraightFlightTime};
    }
    const float g = -gravityY;
    if (!(R > kVertical)) {
        if (H <= 0.0f) return {{0.0f, 0.0f, 0.0f}, std::sqrt(2.0f * -H / g)};
        const float vy = std::sqrt(2.0f * g * H);
        return {{0.0f, vy, 0.0f}, vy / g};
    }
    const Vector3 dir = flat / R;
    const float tanA = std::tan(launchAngle * Mathf::Deg2Rad);
    const float divisor = 2.0f * (H - R * tanA);
    // A divisor this close to 0 (the target on the launch line) would ask for an absurd speed.
    if (std::fabs(divisor) > 1e-4f * R) {
        const float q = gravityY * R * R / divisor;
        if (q > 0.0f && Finite(q)) {
            const float vz = std::sqrt(q);
            const float vy = tanA * vz;
            if (Finite(vy) && vz > 0.0f) return {dir * vz + Vector3::up() * vy, R / vz};
        }
    }
    const float slant = std::sqrt(R * R + H * H);
    const float speed = std::sqrt(g * (H + slant));
    const float tanT = (H + slant) / R;
    const float cosT = 1.0f / std::sqrt(1.0f + tanT * tanT);
    const float vz = speed * cosT;
    const float vy = speed * tanT * cosT;
    return {dir * vz + Vector3::up() * vy, R / vz};
}

void Projectile::Launch(Vector3 target, float LaunchAngle, int _damage) {
    damage = _damage;
    Transform* self = transform();
    const Vector3 p = self->position();
    self->LookAt(Vector3{target.x, p.y, target.z});
    float gravityY = 0.0f;
    if (ConstantForce* cf = GetComponent<ConstantForce>()) gravityY = cf->force.y;
    const Shot shot = Solve(p, target, LaunchAngle, gravityY);
    Destroy(gameObject(), shot.flightTime + 3.0f);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->set_velocity(shot.velocity);
}

void Projectile::OnTriggerEnter(Collider* other) {
    if (spent_) return;  // two bodies entering in one step: only the first is hit
    const Vector3 push = transform()->forward() * impactForce;
    if (!ContactHit(other, collisionMask, damage, push, gameObject()->name(), ImpactParticle.get(),
                    transform()->position()))
        return;
    spent_ = true;
    Destroy(gameObject());
}

}  // namespace VelkorProject

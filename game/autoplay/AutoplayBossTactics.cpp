#include "game/autoplay/AutoplayBossTactics.h"

#include <cmath>
#include <string>

#include "game/enemies/Boss.h"
#include "game/enemies/Projectile.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject {

using velkor::Vector2;
using velkor::Vector3;

namespace {

// Distances in world units.
// Just inside the boss's reach (3.6 and its slack) and just outside its fist's (about 3 from its
// middle): it stops and swings, and the swing falls short even before the hero steps back.
constexpr float kHover = 4.0f;
constexpr float kHoverBand = 0.15f;
constexpr float kPunchSafe = 6.5f;   // beyond the punch's reach
constexpr float kHammerSafe = 7.5f;  // beyond the hammer and its shock wave
constexpr float kVolleyDistance = 9.0f;
constexpr float kChargeLane = 3.5f;  // half the width of the charge's lane, with room to spare
constexpr float kMissileNear = 3.0f;
constexpr float kPunchDive = 5.0f;
constexpr float kHammerDive = 5.5f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

Vector2 Perp(Vector2 v) {
    return {-v.y, v.x};
}

}  // namespace

AutoplayBossTactics::Sight AutoplayBossTactics::Look(const Boss* boss, Vector3 hero) {
    Sight s;
    if (!boss || boss->isDead || !boss->gameObject()->activeInHierarchy()) return s;
    s.present = true;
    s.position = boss->transform()->position();
    s.forward = boss->transform()->forward();
    s.distance = Flat(s.position - hero).magnitude();
    s.damageable = boss->canBeDamaged;
    if (velkor::Animator* a = boss->animator.get()) {
        const std::string state = a->currentState();
        s.punching = state == "Punch";
        s.hammering = state == "HammerAttack" && a->GetBool("HammerAttack");
        s.volley = state == "MissileAttack";
        s.charging = state == "BullRunStart" || state == "BullRun";
    }
    if (s.volley || s.damageable) {
        for (Projectile* p : velkor::Runtime::Current().FindObjectsOfType<Projectile>()) {
            auto* body = p->GetComponent<velkor::Rigidbody>();
            if (!body) continue;
            const Vector3 at = p->transform()->position();
            const Vector3 v = body->velocity();
            // Only the ones on their way down, soon to land.
            if (v.y > 0.0f || at.y > 6.0f) continue;
            const float t = v.y < -0.1f ? at.y / -v.y : 0.0f;
            const Vector3 landing = at + Vector3{v.x, 0.0f, v.z} * t;
            if (Flat(landing - hero).magnitude() < kMissileNear) ++s.missilesClose;
        }
    }
    return s;
}

AutoplayBossTactics::Orders AutoplayBossTactics::Steer(const Sight& boss, Vector3 hero, float side) {
    Orders o;
    if (!boss.present) return o;
    const Vector2 toHero = Flat(hero - boss.position);
    const Vector2 away = toHero.magnitude() > 1e-3f ? toHero.normalized() : Vector2{1.0f, 0.0f};
    const Vector2 around = Perp(away) * side;
    const float d = boss.distance;
    if (boss.charging) {
        // Off the lane ahead of the boss, to the side the hero already stands on.
        const Vector2 ahead = Flat(boss.forward).normalized();
        const float along = Vector2::Dot(toHero, ahead);
        const float across = Vector2::Dot(toHero, Perp(ahead));
        if (along > -1.0f && std::fabs(across) < kChargeLane) {
            const float way = across >= 0.0f ? 1.0f : -1.0f;
            o.walk = Perp(ahead) * way;
        }
        return o;
    }
    if (boss.hammering) {
        if (d < kHammerSafe) o.walk = away;
        o.dive = d < kHammerDive;
        return o;
    }
    if (boss.volley) {
        o.walk = around;
        if (d < kVolleyDistance) o.walk += away * 0.5f;
        o.dive = boss.missilesClose > 0;
        return o;
    }
    if (boss.damageable) {
        // Dizzy: keep a shooting distance and circle.
        o.walk = around * 0.6f;
        if (d < kHammerSafe) o.walk += away;
        return o;
    }
    if (boss.punching) {
        // The fist flies straight along the way the boss faces, and it turns to the hero only while
        // he is in its reach: back out of the reach and off that line at once.
        if (d < kPunchSafe) o.walk = away;
        // A dash back is the one move quicker than the punch.
        o.dive = d < kPunchDive;
        return o;
    }
    // Chasing: come just inside its reach, so it stops and decides.
    if (d > kHover + kHoverBand)
        o.walk = away * -1.0f;
    else if (d < kHover - kHoverBand)
        o.walk = away;
    return o;
}

bool AutoplayBossTactics::HoldFire(const Sight& boss) {
    if (!boss.present) return false;
    if (boss.charging || (boss.hammering && boss.distance < kHammerSafe)) return true;
    return !boss.damageable && boss.distance < kPunchSafe;
}

}  // namespace VelkorProject

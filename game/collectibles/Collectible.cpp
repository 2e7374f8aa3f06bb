/*
 * Carries a touched collectible through contact, effect and a short flight, granting the effect
 * before the FlyIn coroutine starts so that the benefit never waits for the animation.
 */
#include "game/collectibles/Collectible.h"

#include "game/common/HeroBase.h"
#include "game/common/ISoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// Within this distance of the hero's origin the collectible counts as arrived.
constexpr float kArrivalDistance = 1.0f;
}  // namespace

void Collectible::Reflect(TypeBuilder<Collectible>& t) {
    t.Field("speed", &Collectible::speed).Field("clip", &Collectible::clip);
}

void Collectible::OnTriggerEnter(Collider* other) {
    if (collected_ || !other || !other->CompareTag("Player")) return;
    HeroBase* hero = other->GetComponent<HeroBase>();
    if (!hero) hero = other->GetComponentInParent<HeroBase>();
    if (!hero) return;
    // Latched before TakeEffect, so a second contact returns at the first check.
    collected_ = true;
    if (auto* trigger = GetComponent<SphereCollider>()) trigger->set_enabled(false);
    // FlyIn depends on this parenting: localPosition is then the offset from the hero, and closes
    // to zero even while he moves.
    transform()->SetParent(hero->transform(), true);
    TakeEffect(*hero);
    StartCoroutine(FlyIn());
}

Routine Collectible::FlyIn() {
    while (transform()->localPosition().magnitude() > kArrivalDistance) {
        co_await NextFrame();
        // At speed 50 and a 0.02 s frame the step is one unit, so a start 2.5 units away arrives
        // after two steps.
        const float step = static_cast<float>(speed) * Time::deltaTime;
        transform()->set_localPosition(
            Vector3::MoveTowards(transform()->localPosition(), Vector3::zero(), step));
    }
    if (ISoundManager::instance) ISoundManager::instance->PlayOnce(clip);
    Destroy(gameObject());
}

}  // namespace VelkorProject

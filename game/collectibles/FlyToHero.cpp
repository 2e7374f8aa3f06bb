/*
 * Animates an object towards a target that may move, computing position and scale afresh from
 * elapsed time. Start captures the pose the flight is measured from; LateUpdate then waits out the
 * delay and blends towards the current Destination. Setting arrived ends the updates and triggers
 * the hiding, the burst and the timed removal.
 */
#include "game/collectibles/FlyToHero.h"

#include <algorithm>

#include "game/common/HeroBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void FlyToHero::Reflect(TypeBuilder<FlyToHero>& t) {
    t.Field("target", &FlyToHero::target)
        .Field("targetOffset", &FlyToHero::targetOffset)
        .Field("delay", &FlyToHero::delay)
        .Field("duration", &FlyToHero::duration)
        .Field("arcHeight", &FlyToHero::arcHeight)
        .Field("shrinkTo", &FlyToHero::shrinkTo)
        .Field("spin", &FlyToHero::spin)
        .Field("linger", &FlyToHero::linger)
        .Field("body", &FlyToHero::body)
        .Field("burst", &FlyToHero::burst)
        .Field("arrived", &FlyToHero::arrived);
}

Vector3 FlyToHero::Destination() const {
    const Transform* t = target.get();
    if (!t && HeroBase::instance) t = HeroBase::instance->transform();
    // With neither a target nor a hero the flight ends where it began, rising and falling on the
    // spot.
    return t ? t->position() + targetOffset : from_;
}

void FlyToHero::Start() {
    from_ = transform()->position();
    scale_ = transform()->localScale();
}

void FlyToHero::LateUpdate() {
    if (arrived) return;
    age_ += Time::deltaTime;
    // Placed before the delay check, so the object already turns while it waits.
    if (spin != 0.0f)
        transform()->set_rotation(Quaternion::Euler(0.0f, spin * Time::deltaTime, 0.0f) *
                                  transform()->rotation());
    if (age_ < delay) return;
    // A duration of zero or less counts as finished at once, which also avoids the division.
    const float s = duration > 0.0f ? std::min((age_ - delay) / duration, 1.0f) : 1.0f;
    // Eased in, so it leaves gently and snaps into the hero.
    const float e = s * s;
    const Vector3 to = Destination();
    // The factor 4e(1 - e) is 0 at both ends and 1 at e = 0.5, so the arc peaks at exactly
    // arcHeight.
    transform()->set_position(Vector3::Lerp(from_, to, e) +
                              Vector3{0.0f, arcHeight * 4.0f * e * (1.0f - e), 0.0f});
    transform()->set_localScale(scale_ * (1.0f + (shrinkTo - 1.0f) * e));
    if (s < 1.0f) return;
    arrived = true;
    if (body) body->SetActive(false);
    if (burst) burst->Play();
    if (linger >= 0.0f) Destroy(gameObject(), linger);
}

}  // namespace VelkorProject

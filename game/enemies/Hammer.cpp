/*
 * Switches a trigger volume on and off with the animator's "HammerAttack" flag and passes each
 * body that enters it to SidewaysHit. The flag is the only link between the parts: Update copies
 * it to the collider, and Shockwave, raised by a key frame, clears it. Awake has to find the event
 * hub before OnEnable subscribes to it.
 */
#include "game/enemies/Hammer.h"

#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/PlayEffect.h"
#include "game/enemies/SidewaysHit.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void Hammer::Reflect(TypeBuilder<Hammer>& t) {
    t.Field("animator", &Hammer::animator)
        .Field("enemyAnimationEvents", &Hammer::enemyAnimationEvents)
        .Field("hammerShockwave", &Hammer::hammerShockwave)
        .Field("_collider", &Hammer::_collider)
        .Field("impactForce", &Hammer::impactForce)
        .Field("damage", &Hammer::damage)
        .Method("Shockwave", &Hammer::Shockwave);
}

void Hammer::Awake() {
    enemyAnimationEvents = animator ? animator->GetComponent<EnemyAnimationEvents>() : nullptr;
    _collider = GetComponent<Collider>();
}

void Hammer::OnEnable() {
    // The second argument names the owner, by which OnDisable removes the listener again.
    if (enemyAnimationEvents) enemyAnimationEvents->_HammerShockwaveEvent.Add([this] { Shockwave(); }, this);
}

void Hammer::OnDisable() {
    if (enemyAnimationEvents)
        enemyAnimationEvents->_HammerShockwaveEvent.Remove(static_cast<const void*>(this));
}

void Hammer::Update() {
    // Without an animator this is false, so the volume is kept off.
    const bool swinging = animator && animator->GetBool("HammerAttack");
    // Touches the collider only when the state changes, not every frame.
    if (_collider && _collider->enabled() != swinging) _collider->set_enabled(swinging);
}

void Hammer::Shockwave() {
    PlayEffect(hammerShockwave.get());
    if (animator) animator->SetBool("HammerAttack", false);
}

void Hammer::OnTriggerEnter(Collider* other) {
    // The push is along the hammer's own right axis at the moment of contact, and the result of
    // the hit isn't needed.
    if (!other) return;
    (void)SidewaysHit(other, damage, transform()->right(), impactForce);
}

}  // namespace VelkorProject

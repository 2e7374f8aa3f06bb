/*
 * The animator's "BullRun" flag is the only state of the charge: Update reads it to switch the
 * trigger volume and move the enemy, and OnTriggerEnter clears it on terrain, so the next Update
 * finds it false and stops both.
 */
#include "game/enemies/Tackle.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/SidewaysHit.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject {

using namespace velkor;

void Tackle::Reflect(TypeBuilder<Tackle>& t) {
    t.Field("animator", &Tackle::animator)
        .Field("enemy", &Tackle::enemy)
        .Field("_collider", &Tackle::_collider)
        .Field("impactForce", &Tackle::impactForce)
        .Field("damage", &Tackle::damage);
}

void Tackle::Awake() {
    _collider = GetComponent<Collider>();
}

void Tackle::Update() {
    // Without an animator this is false, so the volume is kept off.
    const bool running = animator && animator->GetBool("BullRun");
    if (_collider && _collider->enabled() != running) _collider->set_enabled(running);
    if (!running || !enemy) return;
    Transform* body = enemy->transform();
    body->set_position(body->position() + body->forward() * (Time::deltaTime * kChargeSpeed));
}

void Tackle::OnTriggerEnter(Collider* other) {
    if (!other) return;
    (void)SidewaysHit(other, damage, transform()->right(), impactForce);
    GameObject* hit = other->gameObject();
    Rigidbody* body = other->attachedRigidbody();
    // The tag may sit on the collider's own object or on the rigid body it is attached to; either
    // ends the charge.
    const bool terrain = hit->CompareTag("Terrain") || (body && body->gameObject()->CompareTag("Terrain"));
    if (terrain && animator) animator->SetBool("BullRun", false);
}

}  // namespace VelkorProject

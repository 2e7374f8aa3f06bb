/*
 * Turns one contact into at most one TakeHit and one short-lived effect. ContactHit filters by
 * layer, then FindDamageable supplies both the victim and the object carrying it.
 */
#include "game/enemies/ContactHit.h"

#include "game/common/IDamageable.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject {

using namespace velkor;

IDamageable* FindDamageable(Collider* collider, GameObject** owner) {
    if (!collider) return nullptr;
    GameObject* go = collider->gameObject();
    IDamageable* d = go->GetComponent<IDamageable>();
    if (!d) {
        // A collider on a child object reaches its victim through the rigidbody; the comparison
        // avoids searching the same object twice.
        if (Rigidbody* body = collider->attachedRigidbody(); body && body->gameObject() != go) {
            go = body->gameObject();
            d = go->GetComponent<IDamageable>();
        }
    }
    // Written only on success, so ContactHit can dereference owner once a victim is returned.
    if (d && owner) *owner = go;
    return d;
}

bool ContactHit(Collider* other, LayerMask mask, int damage, Vector3 hitDirection,
                const std::string& attacker, const GameObject* impactParticle, Vector3 effectPosition) {
    if (!other || !mask.Contains(other->gameObject()->layer())) return false;
    GameObject* owner = nullptr;
    if (IDamageable* victim = FindDamageable(other, &owner)) {
        const Vector3 hitPoint = other->ClosestPointOnBounds(owner->transform()->position());
        victim->TakeHit(damage, hitPoint, hitDirection, attacker);
    }
    // Runs without a victim too: a plain wall whose layer is in the mask still shows the impact
    // and answers true.
    if (impactParticle) {
        GameObject* fx = Instantiate(impactParticle, effectPosition, Quaternion::identity());
        Destroy(fx, 3.0f);
    }
    return true;
}

}  // namespace VelkorProject

/*
 * Takes the impact point inside the collision callback and hands it to a coroutine, which can then
 * wait with the collider switched off.
 */
#include "game/tower/WaterSplash.h"

#include "game/tower/Ragdoll.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

using namespace velkor;

void WaterSplash::Reflect(TypeBuilder<WaterSplash>& t) {
    t.Field("splashEffect", &WaterSplash::splashEffect).Field("meshCollider", &WaterSplash::meshCollider);
}

void WaterSplash::Start() {
    if (!meshCollider) meshCollider = GetComponent<Collider>();
}

void WaterSplash::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    // A collision without contacts falls back to the object's own position.
    const Vector3 point =
        collision.contactCount() > 0 ? collision.GetContact(0).point() : other->transform()->position();
    StartCoroutine(Splash(other, point));
}

Routine WaterSplash::Splash(Ref<GameObject> other, Vector3 point) {
    if (!other) co_return;
    // Looks at the root because the part that touched the water may be a limb further down the
    // ragdoll.
    if (other->transform()->root()->GetComponent<Ragdoll>() && splashEffect)
        Instantiate(splashEffect.get(), point, splashEffect->transform()->rotation());
    if (other->name() == "Spear" || !meshCollider) co_return;
    meshCollider->set_enabled(false);
    co_await WaitForSeconds(3.0f);
    // Tested again, as the collider may have gone during the wait.
    if (meshCollider) meshCollider->set_enabled(true);
}

/*
 * Settles all kills in Start by distance to each enemy's root position; the growing sphere decides
 * nothing here.
 */
#include "game/tower/Explosion.h"

#include "game/tower/Enemy.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"

using namespace velkor;

void Explosion::Reflect(TypeBuilder<Explosion>& t) {
    t.Field("killRange", &Explosion::killRange).Field("sphereCollider", &Explosion::sphereCollider);
}

void Explosion::Start() {
    sphereCollider = GetComponent<SphereCollider>();
    const Vector3 at = transform()->position();
    // Enemies already killed this frame can still show lives, and die() ignores the repeat.
    for (Enemy* e : FindObjectsOfType<Enemy>())
        if (Vector3::Distance(e->transform()->position(), at) <= killRange && e->lives > 0.0f) e->die();
    StartCoroutine(CloseCollider());
}

Routine Explosion::CloseCollider() {
    co_await WaitForSeconds(0.15f);
    if (sphereCollider) sphereCollider->set_enabled(false);
}

void Explosion::Update() {
    // With killRange 6 the radius grows 18 a second, about 2.7 before CloseCollider ends it.
    if (sphereCollider && sphereCollider->enabled())
        sphereCollider->radius += Time::deltaTime * killRange * 3.0f;
}

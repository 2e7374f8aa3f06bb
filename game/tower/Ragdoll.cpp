/*
 * One-time setup of a fallen body: Start adds to the rotation it was spawned with and schedules
 * its removal.
 */
#include "game/tower/Ragdoll.h"

#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

using namespace velkor;

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& t) {
    t.Field("head", &Ragdoll::head)
        .Field("legs", &Ragdoll::legs)
        .Field("chest", &Ragdoll::chest)
        .Field("randomRotation", &Ragdoll::randomRotation)
        .Field("lifetime", &Ragdoll::lifetime);
}

void Ragdoll::Start() {
    Vector3 e = transform()->eulerAngles();
    e.x += Random::Range(-randomRotation, randomRotation);
    // Yaw gets a quarter of the pitch range: 7.5 degrees either way when randomRotation is 30.
    e.y += Random::Range(-0.25f * randomRotation, 0.25f * randomRotation);
    transform()->set_eulerAngles(e);
    Destroy(gameObject(), lifetime);
}

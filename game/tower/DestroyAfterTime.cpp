/*
 * Start hands the whole wait to the runtime's delayed Destroy, so no countdown runs here.
 */
#include "game/tower/DestroyAfterTime.h"

#include "platform/core/Runtime.h"

using namespace velkor;

void DestroyAfterTime::Reflect(TypeBuilder<DestroyAfterTime>& t) {
    t.Field("lifetime", &DestroyAfterTime::lifetime);
}

void DestroyAfterTime::Start() {
    Destroy(gameObject(), lifetime);
}

/*
 * Moves the whole hierarchy down each frame until a trigger contact sets reachedGround, which
 * nothing here clears, so the descent happens once.
 */
#include "game/tower/PlaceOnGround.h"

#include "game/tower/Arrow.h"
#include "game/tower/Enemy.h"
#include "game/tower/FreezeArea.h"
#include "game/tower/Ragdoll.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

using namespace velkor;

namespace {
constexpr float kSinkSpeed = 2.0f;
}

void PlaceOnGround::Reflect(TypeBuilder<PlaceOnGround>& t) {
    t.Field("reachedGround", &PlaceOnGround::reachedGround);
}

void PlaceOnGround::Update() {
    if (reachedGround) return;
    Transform* root = transform()->root();
    root->set_position(root->position() - root->up() * (kSinkSpeed * Time::deltaTime));
}

void PlaceOnGround::OnTriggerEnter(Collider* other) {
    if (!other) return;
    // The filter looks at the root, since a collider may sit on a child; only the ice cell is
    // matched by the collider's own object.
    GameObject* root = other->transform()->root()->gameObject();
    if (root->GetComponent<Enemy>() || root->GetComponent<Ragdoll>() || root->GetComponent<FreezeArea>() ||
        root->GetComponent<Arrow>() || other->gameObject()->name() == "ice cell")
        return;
    reachedGround = true;
}

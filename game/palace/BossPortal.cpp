/*
 * Announces a boss round and then waits for the hero. Start updates the palace's flag and counter;
 * both trigger callbacks lead to Take, which hands the boss to the palace controller.
 */
#include "game/palace/BossPortal.h"

#include "game/palace/MayaMahalGameManager.h"
#include "game/run/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void BossPortal::Reflect(TypeBuilder<BossPortal>& t) {
    t.Field("boss", &BossPortal::boss);
}

void BossPortal::Start() {
    MayaMahalGameManager* palace = MayaMahalGameManager::instance;
    if (!palace) return;
    palace->isPortalActive = true;
    // The palace starts at round 1, so its first portal shows "Round 2".
    palace->round += 1;
    if (palace->RoundText) palace->RoundText->set_text(MayaMahalGameManager::RoundLabel(palace->round));
}

void BossPortal::OnTriggerEnter(Collider* other) {
    Take(other);
}

void BossPortal::OnTriggerStay(Collider* other) {
    Take(other);
}

void BossPortal::Take(Collider* other) {
    if (taken_ || !other) return;
    // A collider on a child object counts as the hero when its rigidbody's object has the tag.
    const Rigidbody* body = other->attachedRigidbody();
    const GameObject* entrant = body ? body->gameObject() : other->gameObject();
    if (!entrant || !entrant->CompareTag("Player")) return;
    if (GameManager::instance && GameManager::instance->bossEntry) return;
    MayaMahalGameManager* palace = MayaMahalGameManager::instance;
    if (!palace) return;
    // Set before the journey starts, so further trigger calls cannot start it twice.
    taken_ = true;
    palace->SpawnPlayerAtBossArea(boss.get());
    Destroy(gameObject());
}

}  // namespace VelkorProject

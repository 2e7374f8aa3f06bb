#include "game/tutorial/TutorialEnemy.h"

#include <algorithm>
#include <cstdint>

#include "game/common/HUD.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void TutorialEnemy::Reflect(TypeBuilder<TutorialEnemy>& t) {
    t.Field("_huDCanvas", &TutorialEnemy::_huDCanvas)
        .Field("visualStateMachine", &TutorialEnemy::visualStateMachine)
        .Field("hitsTaken", &TutorialEnemy::hitsTaken)
        .Method("Raise", &TutorialEnemy::Raise);
}

void TutorialEnemy::Awake() {
    health = maxHealth;
    _huDCanvas = nullptr;
    if (hUD) {
        if (Transform* parent = hUD->transform()->parent()) _huDCanvas = parent->gameObject();
    }
    visualStateMachine = GetComponent<Animator>();
}

void TutorialEnemy::Start() {
    // No hero to look up and no bar to detach: the target and its bar stay where they stand.
    RefreshBar();
}

void TutorialEnemy::Update() {}

void TutorialEnemy::TakeHit(int damage, Vector3 /*hitPoint*/, Vector3 /*hitDirection*/,
                            std::string /*attacker*/) {
    if (isDead || !canBeDamaged) return;
    // In 64 bits, as Enemy does: a huge negative damage must heal, not wrap around.
    const std::int64_t next = static_cast<std::int64_t>(health) - static_cast<std::int64_t>(damage);
    health = static_cast<int>(std::clamp<std::int64_t>(next, 0, std::max(0, maxHealth)));
    RefreshBar();
    hitsTaken += 1;
    if (visualStateMachine) visualStateMachine->SetTrigger(kHitEvent);
    if (health != 0) return;
    isDead = true;
    gameObject()->SetActive(false);
}

void TutorialEnemy::Raise() {
    isDead = false;
    health = maxHealth;
    gameObject()->SetActive(true);
    RefreshBar();
}

}  // namespace VelkorProject

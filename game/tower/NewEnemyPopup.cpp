#include "game/tower/NewEnemyPopup.h"

#include <cstdio>
#include <cstdlib>

#include "game/tower/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace velkor;

namespace {
constexpr float kStopDelay = 1.0f;  // game seconds between opening and stopping, for the panel to come in

// Plain decimal text: 3 for 3, 3.2 for 3.2f, never 3.2000000476837158.
// The fewest significant digits that read back as the same float (std::to_chars of a float
// would do it, but the browser build's library has no floating-point to_chars).
std::string Plain(float v) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

template <typename T>
T* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void NewEnemyPopup::Reflect(TypeBuilder<NewEnemyPopup>& t) {
    t.Field("bigImage", &NewEnemyPopup::bigImage)
        .Field("enemyName", &NewEnemyPopup::enemyName)
        .Field("description", &NewEnemyPopup::description)
        .Field("enemy", &NewEnemyPopup::enemy)
        .Field("popupAnimator", &NewEnemyPopup::popupAnimator)
        .Property("statsText", &NewEnemyPopup::statsText)
        .Method("openPopup", &NewEnemyPopup::openPopup);
}

std::string NewEnemyPopup::statsText() const {
    if (!enemy) return "";
    return "- Lives: " + std::to_string(enemy->startLives) + "\n\n- Run Speed: " + Plain(enemy->runSpeed) +
           "\n\n- Walk Speed: " + Plain(enemy->walkSpeed) + "\n\n- Coins: " + std::to_string(enemy->coins);
}

void NewEnemyPopup::openPopup() {
    // A second press while it is coming in changes nothing.
    if (opening_) return;
    opening_ = true;
    StartCoroutine(OpenRoutine());
}

Routine NewEnemyPopup::OpenRoutine() {
    if (popupAnimator) popupAnimator->SetBool("visible", true);
    if (auto* image = Named<Image>("big image")) image->sprite = bigImage;
    if (auto* text = Named<Text>("name")) text->set_text(enemyName);
    if (auto* text = Named<Text>("description")) text->set_text(description);
    if (auto* text = Named<Text>("stats")) text->set_text(statsText());
    co_await WaitForSeconds(kStopDelay);
    // Closed while it was coming in: the game goes on.
    if (!popupAnimator || popupAnimator->GetBool("visible")) Time::timeScale = 0.0f;
    Destroy(gameObject());
}

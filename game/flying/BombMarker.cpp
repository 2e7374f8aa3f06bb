/*
 * Awake takes the full scale, Watch starts the clock for one bomb, and Update advances it and
 * resizes until the bomb is gone or overdue. Resize derives the scale from fullScale_ each time,
 * so nothing accumulates.
 */
#include "game/flying/BombMarker.h"

#include "game/common/ISoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace VelkorProject {

using namespace velkor;

void BombMarker::Reflect(TypeBuilder<BombMarker>& t) {
    t.Field("startSize", &BombMarker::startSize)
        .Field("blastSound", &BombMarker::blastSound)
        .Field("bomb", &BombMarker::bomb)
        .Field("fallTime", &BombMarker::fallTime)
        .Field("elapsed", &BombMarker::elapsed)
        .Property("Reach", &BombMarker::Reach)
        .Property("Progress", &BombMarker::Progress);
}

void BombMarker::Awake() {
    // Must be read before the first Resize, which overwrites the local scale.
    fullScale_ = transform()->localScale();
    sized_ = true;
    Resize();
}

void BombMarker::Watch(GameObject* falling, float seconds) {
    bomb = falling;
    fallTime = seconds > 0.0f ? seconds : 0.0f;
    elapsed = 0.0f;
    // With a null bomb Update returns at once, so the marker neither grows nor removes itself.
    watching_ = falling != nullptr;
    Resize();
}

float BombMarker::Reach() const {
    // A template is never woken: its own scale is its full size.
    return (sized_ ? fullScale_.x : transform()->localScale().x) * 0.5f;
}

float BombMarker::Progress() const {
    // A fall of no length counts as over, which also avoids dividing by zero.
    if (fallTime <= 0.0f) return 1.0f;
    return Mathf::Clamp01(elapsed / fallTime);
}

void BombMarker::Resize() {
    // With startSize 0.35, halfway through the fall the share is 0.35 + 0.65 * 0.5 = 0.675; y
    // keeps its full scale.
    const float share = Mathf::Lerp(Mathf::Clamp01(startSize), 1.0f, Progress());
    transform()->set_localScale({fullScale_.x * share, fullScale_.y, fullScale_.z * share});
}

void BombMarker::Update() {
    if (!watching_) return;
    elapsed += Time::deltaTime;
    // Tested before the timeout, so a bomb that bursts late is still heard.
    if (!bomb) {
        // The bomb hit the ground or a body and is gone: the blast is here.
        watching_ = false;
        if (blastSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(blastSound);
        Destroy(gameObject());
        return;
    }
    if (elapsed > fallTime + kGrace) {
        watching_ = false;
        Destroy(gameObject());
        return;
    }
    Resize();
}

}  // namespace VelkorProject

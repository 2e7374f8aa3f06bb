/*
 * Turns each drop in an enemy's health between two LateUpdate calls into a text object that ages,
 * rises and fades. shown_ holds the live numbers oldest first, since new ones join at the back,
 * and seen_ holds the health last read for each enemy. Within a frame, ageing and removal run
 * before the scan that may spawn. Disabling clears both records, so the first frame after enabling
 * only notes healths.
 */
#include "game/ui/DamageNumbers.h"

#include <algorithm>
#include <string>

#include "game/common/HUD.h"
#include "game/enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void DamageNumbers::Reflect(TypeBuilder<DamageNumbers>& t) {
    t.Field("numberTemplate", &DamageNumbers::numberTemplate)
        .Field("rise", &DamageNumbers::rise)
        .Field("lifetime", &DamageNumbers::lifetime)
        .Field("headHeight", &DamageNumbers::headHeight)
        .Field("maxNumbers", &DamageNumbers::maxNumbers)
        .Property("shownCount", &DamageNumbers::shownCount);
}

void DamageNumbers::OnDisable() {
    for (Shown& n : shown_)
        if (n.object) Destroy(n.object.get());
    shown_.clear();
    seen_.clear();
}

void DamageNumbers::LateUpdate() {
    // Age and place the numbers first, so one raised this frame starts at its hit point.
    const float dt = Time::deltaTime;
    for (Shown& n : shown_) n.age += dt;
    std::erase_if(shown_, [&](Shown& n) {
        // An entry also goes when its object has been destroyed elsewhere, whatever its age.
        if (n.object && n.age < lifetime) return false;
        if (n.object) Destroy(n.object.get());
        return true;
    });
    for (Shown& n : shown_) Place(n);

    std::unordered_map<const Enemy*, Seen> now;
    for (Enemy* e : FindObjectsOfType<Enemy>()) {
        auto it = seen_.find(e);
        // The map's key is a bare address, which a new enemy may reuse, so the stored Ref must
        // still lead to this enemy before the healths are compared. A fall from 50 to 38 spawns
        // 12; a rise only updates the record.
        if (it != seen_.end() && it->second.enemy.get() == e && e->health < it->second.health)
            Spawn(*e, it->second.health - e->health);
        now[e] = Seen{Ref<Enemy>(e), e->health};
    }
    // Replacing the whole map drops enemies the scan did not find, so old entries do not pile up.
    seen_ = std::move(now);
}

void DamageNumbers::Spawn(const Enemy& enemy, int lost) {
    // Place divides by lifetime, and the loop below needs maxNumbers to be at least 1 so that
    // front() exists.
    if (!numberTemplate || lifetime <= 0.0f || maxNumbers <= 0) return;
    while (static_cast<int>(shown_.size()) >= maxNumbers) {
        if (shown_.front().object) Destroy(shown_.front().object.get());
        shown_.erase(shown_.begin());
    }
    GameObject* copy = Instantiate(numberTemplate.get(), transform(), false);
    copy->SetActive(true);
    if (auto* text = copy->GetComponent<Text>()) text->set_text(std::to_string(lost));
    Vector3 world = enemy.transform()->position() + Vector3{0.0f, headHeight, 0.0f};
    // The point is taken once, so the number stays where the hit was seen while the enemy moves
    // on.
    if (const HUD* bar = enemy.hUD.get(); bar && bar->HUD_Position) world = bar->HUD_Position->position();
    shown_.push_back({Ref<GameObject>(copy), world, 0.0f});
    // This frame's placing pass has already run, so the new number is placed here, at age 0.
    Place(shown_.back());
}

void DamageNumbers::Place(Shown& n) const {
    GameObject* go = n.object.get();
    const Camera* cam = Camera::main();
    if (!go || !cam) return;
    auto* rect = go->GetComponent<RectTransform>();
    // With lifetime 0.8, an age of 0.4 gives life 0.5: half the rise, and an alpha of 1 - 0.15 /
    // 0.65, about 0.77.
    const float life = std::clamp(n.age / lifetime, 0.0f, 1.0f);
    const Vector3 screen = cam->WorldToScreenPoint(n.world);
    const float scale = rect ? rect->scaleFactor() : 1.0f;
    // Behind the camera: keep it out of sight rather than mirrored onto the screen.
    if (rect) rect->SetScreenPivot({screen.x, screen.z > 0.0f ? screen.y + rise * scale * life : -1000.0f});
    if (auto* text = go->GetComponent<Text>()) {
        // Full for the first third, then fading out.
        text->color.a = life < 0.35f ? 1.0f : std::max(0.0f, 1.0f - (life - 0.35f) / 0.65f);
    }
}

}  // namespace VelkorProject

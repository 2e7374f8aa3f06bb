/*
 * Freezes enemies whose colliders enter the area and thaws them when its time is up.
 * OnTriggerEnter starts one freezeEnemy routine per collider, which lists the enemy, waits, sets
 * its freeze flag and turns its materials to ice. Lifetime waits on the freezingEnemy flag, then
 * releases the listed enemies and destroys the area.
 */
#include "game/tower/FreezeArea.h"

#include <algorithm>

#include "game/tower/Arrow.h"
#include "game/tower/Enemy.h"
#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

using namespace velkor;

namespace {
constexpr float kMaterialStep = 0.05f;  // seconds between the materials turning to ice
}

void FreezeArea::Reflect(TypeBuilder<FreezeArea>& t) {
    t.Field("lifetime", &FreezeArea::lifetime)
        .Field("frozenEnemies", &FreezeArea::frozenEnemies)
        .Field("waitTimeBeforeFreezing", &FreezeArea::waitTimeBeforeFreezing)
        .Field("freezingEnemy", &FreezeArea::freezingEnemy);
}

void FreezeArea::Start() {
    StartCoroutine(Lifetime());
}

Routine FreezeArea::Lifetime() {
    // With a lifetime of 5 s the particles stop at 4 s, leaving the last second for those in the
    // air to fade.
    co_await WaitForSeconds(lifetime * 0.8f);
    for (Transform* c : transform()->children())
        if (auto* ps = c->GetComponent<ParticleSystem>()) ps->Stop();
    co_await WaitForSeconds(lifetime * 0.2f);
    while (freezingEnemy) co_await NextFrame();
    // Enemies that died meanwhile read as empty here.
    for (const Ref<Enemy>& e : frozenEnemies)
        if (e) e->unfreeze();
    Destroy(gameObject());
}

void FreezeArea::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* root = other->transform()->root()->gameObject();
    if (root->GetComponent<Enemy>()) StartCoroutine(freezeEnemy(other->gameObject()));
}

Routine FreezeArea::freezeEnemy(GameObject* enemyObject) {
    freezingEnemy = true;
    Ref<GameObject> object(enemyObject);
    Ref<GameObject> root(enemyObject->transform()->root()->gameObject());
    Ref<Enemy> enemy(root->GetComponent<Enemy>());
    // Several body parts of one enemy can enter, but it is listed once, so it is thawed once.
    if (enemy && std::none_of(frozenEnemies.begin(), frozenEnemies.end(),
                              [&](const Ref<Enemy>& e) { return e.get() == enemy.get(); }))
        frozenEnemies.push_back(enemy);
    co_await WaitForSeconds(waitTimeBeforeFreezing);
    // The wait is shared by the area, so after one of 0.5 s the next entry waits 0.4 s.
    waitTimeBeforeFreezing -= 0.1f;
    if (enemy) enemy->freeze = true;
    if (object && root && enemy) {
        const Manager* manager = FindObjectOfType<Manager>();
        const Color ice = manager && manager->data ? manager->data->iceColor : Color::white();
        std::vector<Ref<Renderer>> toColour;
        for (Renderer* r : root->GetComponentsInChildren<Renderer>()) {
            Transform* parent = r->transform()->parent();
            // Arrows stuck in the enemy are its children too; they keep their colours, whether the
            // renderer is on the arrow or one level below.
            if (r->GetComponent<Arrow>() || (parent && parent->GetComponent<Arrow>())) continue;
            const Color before = r->material().color;
            const bool known = std::any_of(enemy->renderers.begin(), enemy->renderers.end(),
                                           [&](const colorRenderer& cr) { return cr.renderer.get() == r; });
            // Only the first colour seen is kept. A later routine may find the material already
            // iced and would otherwise record ice as the original.
            if (!known) enemy->renderers.push_back(colorRenderer{r, {before}});
            toColour.emplace_back(r);
        }
        // The enemy can die between steps, so each renderer is held by reference and tested after
        // the wait.
        for (const Ref<Renderer>& r : toColour) {
            co_await WaitForSeconds(kMaterialStep);
            if (r) r->material().color = ice;
        }
    }
    freezingEnemy = false;
}

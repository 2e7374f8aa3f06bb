/*
 * Runs two loops over shared state: a coroutine that walks the spawn list, and a per-frame update
 * that picks a target and eases this object round to face its lane. They meet in the enemy itself:
 * Spawn stamps it with its lane index, and AssignTargetRotation reads that index back to find the
 * spawn point. Update has to pick the target first, because the rotation is derived from it. The
 * announcement popup hangs off Spawn through NewEnemy and shares its "visible" flag with the two
 * popup methods.
 */
#include "game/tower/Spawner.h"

#include <cmath>

#include "game/tower/Enemy.h"
#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "game/tower/NewEnemyPopup.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

using namespace velkor;

namespace {
constexpr float kNearTowerDistance = 5.0f;  // enemies this close are no longer targets
}

void Spawner::Reflect(TypeBuilder<Spawner>& t) {
    t.Field("spawnpoints", &Spawner::spawnpoints)
        .Field("enemies", &Spawner::enemies)
        .Field("towerPosition", &Spawner::towerPosition)
        .Field("startWait", &Spawner::startWait)
        .Field("showRangeWarning", &Spawner::showRangeWarning)
        .Field("newEnemyButton", &Spawner::newEnemyButton)
        .Field("newEnemyPopupAnimator", &Spawner::newEnemyPopupAnimator)
        .Field("targetEnemy", &Spawner::targetEnemy)
        .Field("targetRotation", &Spawner::targetRotation)
        .Property("sentCount", &Spawner::sentCount)
        .Property("everyEntrySent", &Spawner::everyEntrySent)
        .Property("targetDistance", &Spawner::targetDistance)
        .Method("Spawn", &Spawner::Spawn)
        .Method("updateRangeWarning", &Spawner::updateRangeWarning)
        .Method("NewEnemy", &Spawner::NewEnemy)
        .Method("closeNewEnemyPopup", &Spawner::closeNewEnemyPopup);
}

float Spawner::targetDistance() const {
    return targetEnemy ? Vector3::Distance(targetEnemy->transform()->position(), towerPosition) : -1.0f;
}

// Taking the current rotation as the target keeps the object still until a lane is known; the
// field's identity default would make Update swing it round at once.
void Spawner::Start() {
    targetRotation = transform()->rotation();
    StartCoroutine(SpawnRoutine());
}

// Each wait uses the delay of the entry just sent, so the gap between entries 0 and 1 is
// enemies[0].delay. The empty test has to come before entry 0 is spawned and its delay read.
Routine Spawner::SpawnRoutine() {
    if (showRangeWarning) updateRangeWarning(0);
    co_await WaitForSeconds(startWait);
    if (enemies.empty()) co_return;
    size_t i = 0;
    Spawn(0);
    co_await WaitForSeconds(enemies[0].delay);
    for (;;) {
        // Wraps to the start: with three entries i runs 0, 1, 2, 0, 1.
        i = (i + 1 < enemies.size()) ? i + 1 : 0;
        Spawn(static_cast<int>(i));
        co_await WaitForSeconds(enemies[i].delay);
    }
}

void Spawner::Spawn(int i) {
    if (i < 0 || i >= static_cast<int>(enemies.size())) return;
    const enemy& entry = enemies[static_cast<size_t>(i)];
    // The lane index is checked against the list before it is used, so a bad entry costs a warning
    // and its turn while the routine goes on to the next.
    if (entry.spawnPointIndex < 0 || entry.spawnPointIndex >= static_cast<int>(spawnpoints.size()) ||
        !spawnpoints[static_cast<size_t>(entry.spawnPointIndex)].spawnPoint || !entry.enemyPrefab) {
        Debug::LogWarning("Spawn list entry " + std::to_string(i) + " has no spawn point or enemy");
        return;
    }
    Transform* at = spawnpoints[static_cast<size_t>(entry.spawnPointIndex)].spawnPoint.get();
    GameObject* go = Instantiate(entry.enemyPrefab.get(), at->position(), at->rotation());
    // Capped so that later rounds leave it alone: with three entries it goes 1, 2, 3 and then
    // stays at 3, which keeps everyEntrySent true.
    if (sentCount_ < static_cast<int>(enemies.size())) ++sentCount_;
    auto* e = go ? go->GetComponent<::Enemy>() : nullptr;
    if (!e) return;
    e->spawnPoint = entry.spawnPointIndex;
    e->spawnerIndex = i;
    // Marks the enemy from the list's final position, index 2 of three, and does so again in each
    // round.
    e->lastEnemy = i == static_cast<int>(enemies.size()) - 1;
    if (entry.newEnemy) NewEnemy(i);
}

// Builds the announcing button and copies the entry's texts and pictures into its popup component.
// The holder is emptied before the new button is created, since clearing it afterwards would
// remove that one too.
void Spawner::NewEnemy(int i) {
    if (i < 0 || i >= static_cast<int>(enemies.size())) return;
    const enemy& entry = enemies[static_cast<size_t>(i)];
    GameObject* holder = GameObject::Find("new enemy buttons");
    if (!holder || !newEnemyButton) {
        Debug::LogWarning("New enemy button or its holder missing");
        return;
    }
    // Only the newest announcement stays.
    for (Transform* c : holder->transform()->children()) Destroy(c->gameObject());
    GameObject* button = Instantiate(newEnemyButton.get(), holder->transform(), false);
    if (!button) return;
    if (Transform* picture = button->transform()->Find("Character image"))
        if (auto* image = picture->GetComponent<Image>()) image->sprite = entry.smallImage;
    if (auto* popup = button->GetComponent<NewEnemyPopup>()) {
        popup->bigImage = entry.bigImage;
        popup->enemyName = entry.name;
        popup->description = entry.description;
        popup->popupAnimator = newEnemyPopupAnimator;
        // This is the template's Enemy, not the one just spawned, so the popup does not depend on
        // that enemy staying alive.
        popup->enemy = entry.enemyPrefab ? entry.enemyPrefab->GetComponent<::Enemy>() : nullptr;
    }
}

// Clearing the flag makes newEnemyPopupOpen false straight away, without waiting for a closing
// animation.
void Spawner::closeNewEnemyPopup() {
    Time::timeScale = 1.0f;
    if (newEnemyPopupAnimator) newEnemyPopupAnimator->SetBool("visible", false);
}

bool Spawner::newEnemyPopupOpen() const {
    return newEnemyPopupAnimator && newEnemyPopupAnimator->GetBool("visible");
}

void Spawner::Update() {
    GetTargetEnemy();
    AssignTargetRotation();
    const Manager* manager = GetComponent<Manager>();
    const float speed = manager && manager->data ? manager->data->camRotationSpeed : 1.0f;
    // Covers a fraction of the remaining turn each frame, so the motion slows as it nears the
    // target: with a deltaTime of 0.02 and a speed of 1 it is 2 percent per frame.
    transform()->set_rotation(
        Quaternion::Slerp(transform()->rotation(), targetRotation, Time::deltaTime * speed));
}

// Finds the nearest unfrozen and the nearest frozen enemy in one pass and prefers the first kind:
// an unfrozen enemy at 20 beats a frozen one at 8. When none qualifies, targetEnemy is left as it
// was.
void Spawner::GetTargetEnemy() {
    ::Enemy* nearest = nullptr;
    ::Enemy* nearestFrozen = nullptr;
    float best = 0.0f;
    float bestFrozen = 0.0f;
    for (::Enemy* e : FindObjectsOfType<::Enemy>()) {
        const float d = Vector3::Distance(e->transform()->position(), towerPosition);
        // An enemy at exactly 5 is skipped too.
        if (d <= kNearTowerDistance) continue;
        if (!e->freeze) {
            if (!nearest || d < best) nearest = e, best = d;
        } else if (!nearestFrozen || d < bestFrozen) {
            nearestFrozen = e, bestFrozen = d;
        }
    }
    if (nearest)
        targetEnemy = nearest->gameObject();
    else if (nearestFrozen)
        targetEnemy = nearestFrozen->gameObject();
}

// Every early return keeps the previous targetRotation, so the object goes on facing the last
// known lane.
void Spawner::AssignTargetRotation() {
    if (!targetEnemy) return;
    auto* e = targetEnemy->GetComponent<::Enemy>();
    if (!e || e->spawnPoint < 0 || e->spawnPoint >= static_cast<int>(spawnpoints.size())) return;
    const spawnpoint& lane = spawnpoints[static_cast<size_t>(e->spawnPoint)];
    if (!lane.spawnPoint) return;
    const Vector3 d = lane.spawnPoint->position() - transform()->position();
    // The angle is measured from the z axis towards x, and height is ignored so the turn stays
    // level. Taking off 90 brings the right axis, not the forward one, onto the lane: a lane along
    // x has heading 90 and yaw 0, one along z has heading 0 and yaw -90.
    const float heading = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    targetRotation = Quaternion::Euler(0.0f, heading - 90.0f, 0.0f);
    // Testing the marker first avoids walking through all lanes on frames where the right one is
    // already lit.
    if (showRangeWarning && lane.warning && !lane.warning->activeSelf()) updateRangeWarning(e->spawnPoint);
}

// Lights one marker and puts out the others in the same pass; an index that matches no lane, such
// as -1, puts them all out.
void Spawner::updateRangeWarning(int targetWarning) {
    for (size_t i = 0; i < spawnpoints.size(); ++i) {
        if (!spawnpoints[i].warning) {
            Debug::LogWarning("Range warning missing");
            continue;
        }
        spawnpoints[i].warning->SetActive(static_cast<int>(i) == targetWarning);
    }
}

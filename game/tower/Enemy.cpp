/*
 * Runs one attacker from spawn to death. Update either advances it or, while frozen, drains it,
 * and separately blends its colours back while thawing. Arrow calls hit, legHit and headShot,
 * FreezeArea sets freeze and later calls unfreeze, and Explosion calls die directly. Every death
 * goes through die(), which leaves the remains, pays the manager, marks the spawn entry and
 * destroys the object. The dead_ flag set there guards the other entry points until the object is
 * gone.
 */
#include "game/tower/Enemy.h"

#include <string>

#include "game/tower/Arrow.h"
#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "game/tower/Ragdoll.h"
#include "game/tower/Spawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

using namespace velkor;

namespace {
constexpr float kCoinEffectHeight = 1.5f;
constexpr float kHeadshotPause = 0.1f;

// The engine's colour equality for thawing: equal within a hair, as a blend never lands exactly.
bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The sum is a squared distance, so colours count as equal when about 0.00003 apart.
    return dr * dr + dg * dg + db * db + da * da < 1e-9f;
}

// Lists a parent before its children. die() sets world poses in this order; the other way round,
// moving a parent would shift children already placed.
void CollectTransforms(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* c : t->children()) CollectTransforms(c, out);
}
}  // namespace

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.Field("runSpeed", &Enemy::runSpeed)
        .Field("walkSpeed", &Enemy::walkSpeed)
        .Field("attackingDistance", &Enemy::attackingDistance)
        .Field("legHitWaitTime", &Enemy::legHitWaitTime)
        .Field("ragdoll", &Enemy::ragdoll)
        .Field("healthBar", &Enemy::healthBar)
        .Field("healthBarFill", &Enemy::healthBarFill)
        .Field("towerPosition", &Enemy::towerPosition)
        .Field("startLives", &Enemy::startLives)
        .Field("headDamage", &Enemy::headDamage)
        .Field("chestDamage", &Enemy::chestDamage)
        .Field("legDamage", &Enemy::legDamage)
        .Field("freezeDamage", &Enemy::freezeDamage)
        .Field("bloodEffect", &Enemy::bloodEffect)
        .Field("iceFractured", &Enemy::iceFractured)
        .Field("coins", &Enemy::coins)
        .Field("leg", &Enemy::leg)
        .Field("coinEffect", &Enemy::coinEffect)
        .Field("spawnPoint", &Enemy::spawnPoint)
        .Field("spawnerIndex", &Enemy::spawnerIndex)
        .Field("lastEnemy", &Enemy::lastEnemy)
        .Field("freeze", &Enemy::freeze)
        .Field("unfreezing", &Enemy::unfreezing)
        .Field("renderers", &Enemy::renderers)
        .Field("unfreezePercentage", &Enemy::unfreezePercentage)
        .Field("currentSpeed", &Enemy::currentSpeed)
        .Field("lives", &Enemy::lives)
        .Field("showingKillCam", &Enemy::showingKillCam)
        .Property("isDead", &Enemy::isDead)
        .Property("distanceToTower", &Enemy::distanceToTower)
        .Method("hit", &Enemy::hit)
        .Method("die", &Enemy::die)
        .Method("unfreeze", &Enemy::unfreeze);
}

float Enemy::distanceToTower() const {
    return Vector3::Distance(transform()->position(), towerPosition);
}

Manager* Enemy::manager() const {
    return manager_.get();
}
Spawner* Enemy::spawner() const {
    return spawner_.get();
}

void Enemy::Start() {
    currentSpeed = runSpeed;
    animator = GetComponentInChildren<Animator>();
    lives = static_cast<float>(startLives);
    if (healthBar) healthBar->SetActive(false);
    if (healthBarFill) {
        // The fill as set up in the scene stands for full lives. Later widths are worked out from
        // these two values, not from the current scale, so repeated updates do not add up.
        healthBarWidth_ = healthBarFill->localScale().x;
        healthBarX_ = healthBarFill->localPosition().x;
    }
    manager_ = FindObjectOfType<Manager>();
    spawner_ = FindObjectOfType<Spawner>();
}

// Asks which state layer 0 is in, which can lag behind a bool just set; without an animator the
// answer is false.
bool Enemy::InState(const char* state) const {
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void Enemy::Update() {
    if (dead_) return;
    if (freeze) {
        if (animator) {
            // Slows from 1 by 3 a second, so it falls for about 0.3 s and then snaps to a full
            // stop at 0.1 or below.
            float s = animator->speed();
            if (s > 0.1f) s -= 3.0f * Time::deltaTime;
            animator->set_speed(s <= 0.1f ? 0.0f : s);
        }
        if (lives > 0.0f) {
            // At the default 0.5 a second, 3 lives last 6 s. Death follows on the next frame after
            // they run out, and the drain goes on during the thaw for as long as freeze is set.
            lives -= Time::deltaTime * freezeDamage;
            updateHealthBar();
        } else {
            die();
            return;
        }
    } else {
        if (animator) animator->set_speed(1.0f);
        if (distanceToTower() > attackingDistance) {
            // Moves along its own facing without steering, so the spawn rotation has to lead it
            // within attackingDistance of towerPosition.
            transform()->Translate(Vector3::forward() * (currentSpeed * Time::deltaTime), Space::Self);
        } else if (!InState("Idle")) {
            // Runs again each frame until the animator reports Idle; the gameEnded test keeps
            // those repeats from ending a level that is already over.
            if (animator) animator->SetBool("Idle", true);
            // The manager runs the ending, so it goes on whatever becomes of this enemy.
            if (Manager* m = manager(); m && !m->gameEnded) m->endGame(false);
        }
    }
    if (unfreezing) {
        for (colorRenderer& cr : renderers) {
            if (!cr.renderer || cr.originalColors.empty()) continue;
            Material& m = cr.renderer->material();
            // Each blend starts from the colour reached so far, so the steps compound. The
            // fraction grows once per usable renderer, not once per frame, so an enemy with more
            // renderers thaws faster.
            m.color = Color::Lerp(m.color, cr.originalColors[0], unfreezePercentage);
            if (unfreezePercentage < 1.0f) unfreezePercentage += Time::deltaTime / 500.0f;
        }
        const colorRenderer* last = nullptr;
        for (const colorRenderer& cr : renderers)
            if (cr.renderer && !cr.originalColors.empty()) last = &cr;
        // The last usable renderer alone decides when the thaw is over; with none the thaw ends at
        // once.
        if (!last || SameColor(last->renderer->material().color, last->originalColors.back()))
            unfreezing = false;
    }
}

void Enemy::updateHealthBar() {
    if (healthBar) healthBar->SetActive(true);
    if (!healthBarFill) return;
    // Frost can take lives below zero, which would turn the bar inside out without the clamp. A
    // startLives of zero gives an empty bar instead of a division by zero.
    const float f = startLives > 0 ? std::max(0.0f, lives) / static_cast<float>(startLives) : 0.0f;
    Vector3 s = healthBarFill->localScale();
    s.x = healthBarWidth_ * f;
    healthBarFill->set_localScale(s);
    // Kept flush with the bar's left end as it shortens.
    Vector3 p = healthBarFill->localPosition();
    // With width 1 and a quarter of the lives left the scale is 0.25 and the centre moves 0.375
    // left, so the left end stays 0.5 from the old centre.
    p.x = healthBarX_ - healthBarWidth_ * (1.0f - f) * 0.5f;
    healthBarFill->set_localPosition(p);
}

void Enemy::hit() {
    if (dead_) return;
    // With chestDamage 2 it takes 3 lives to survive: 3 drops to 1, and the next chest hit kills.
    // The killing hit leaves lives as they were, so lives above zero do not prove an enemy alive.
    if (lives < static_cast<float>(chestDamage + 1)) {
        die();
        return;
    }
    if (animator) animator->SetBool("Walking", true);
    // During the leg-hit animation the speed stays 0; legHit sees the Walking bool when it ends
    // and picks walkSpeed then.
    if (!InState("Leg hit")) currentSpeed = walkSpeed;
    lives -= static_cast<float>(chestDamage);
    updateHealthBar();
}

Routine Enemy::legHit() {
    if (dead_) co_return;
    if (lives < static_cast<float>(legDamage + 1)) {
        die();
        co_return;
    }
    if (animator) animator->SetBool("Leg Hit", true);
    currentSpeed = 0.0f;
    lives -= static_cast<float>(legDamage);
    updateHealthBar();
    // The arrow owns this routine, so the enemy may be destroyed during the wait. The reference
    // has to be tested before any member, dead_ included, is read.
    Ref<Enemy> self(this);
    co_await WaitForSeconds(legHitWaitTime);
    if (!self || dead_) co_return;
    currentSpeed = animator && animator->GetBool("Walking") ? walkSpeed : runSpeed;
    if (animator) animator->SetBool("Leg Hit", false);
}

Routine Enemy::headShot(GameObject* arrow) {
    if (dead_) co_return;
    // With the defaults an enemy at 3 lives fails this test, as it needs 4, and dies from one head
    // shot.
    if (lives >= static_cast<float>(headDamage + 1)) {
        if (animator) animator->SetBool("Headshot", true);
        lives -= static_cast<float>(headDamage);
        updateHealthBar();
        Ref<Enemy> self(this);
        co_await WaitForSeconds(kHeadshotPause);
        if (!self || dead_) co_return;
        if (animator) animator->SetBool("Headshot", false);
        co_return;
    }
    Manager* m = manager();
    // A chance of 0 or a frozen enemy skips the draw. The last enemy is tested after it, so its
    // head shot still makes a draw but shows no kill camera.
    if (m && m->data && m->data->killCamChance != 0 && !freeze && m->data->KillCamDraw() && !lastEnemy)
        showingKillCam = true;
    // showingKillCam must be set before this, as die() reads it to leave out the coin effect. The
    // camera comes after, when the arrow has already moved to the ragdoll.
    die();
    if (showingKillCam && m) m->zoomCamera(arrow);
}

void Enemy::unfreeze() {
    unfreezing = true;
    // Started on the enemy itself, so it outlives the freeze area that calls this and is destroyed
    // right after.
    StartCoroutine(stopFreeze());
}

Routine Enemy::stopFreeze() {
    co_await WaitForSeconds(1.0f);
    freeze = false;
}

void Enemy::die() {
    if (dead_) return;
    // Set first, so a second call in the same frame, such as an explosion reaching an enemy an
    // arrow just killed, cannot pay the coins twice.
    dead_ = true;
    Manager* m = manager();
    // A thawing enemy still has freeze set but falls as a ragdoll; without a ragdoll prefab it
    // breaks into ice like a frozen one.
    if (ragdoll && (!freeze || unfreezing)) {
        newRagdoll = Instantiate(ragdoll.get(), transform()->position(), transform()->rotation());
        MoveArrowsToRagdoll();
        if (newRagdoll) {
            std::vector<Transform*> mine, theirs;
            CollectTransforms(transform(), mine);
            CollectTransforms(newRagdoll->transform(), theirs);
            // Bones are paired by name, so the ragdoll takes over the pose of the moment of death;
            // parts without a namesake keep their own.
            for (Transform* t : mine)
                for (Transform* r : theirs)
                    if (r->gameObject()->name() == t->gameObject()->name())
                        r->SetPositionAndRotation(t->position(), t->rotation());
        }
    } else if (freeze) {
        if (iceFractured) {
            GameObject* ice =
                Instantiate(iceFractured.get(), transform()->position(), transform()->rotation());
            const Color iceColor = m && m->data ? m->data->iceColor : Color::white();
            if (ice)
                for (Transform* c : ice->transform()->children())
                    if (auto* r = c->GetComponent<Renderer>()) r->material().color = iceColor;
        }
        DropArrows();
    }
    if (m) {
        m->coins += coins;
        m->enemyDeathCount += 1;
    }
    if (!showingKillCam && coinEffect)
        Instantiate(coinEffect.get(), transform()->position() + Vector3::up() * kCoinEffectHeight,
                    Quaternion::identity());
    // An index of -1, the default, means no spawn entry belongs to this enemy.
    if (Spawner* s = spawner(); s && spawnerIndex >= 0 && spawnerIndex < static_cast<int>(s->enemies.size()))
        s->enemies[static_cast<size_t>(spawnerIndex)].dead = true;
    // Called once coins, kill count and spawn entry are up to date, so the check sees this death.
    if (m) m->checkEnemies();
    Destroy(gameObject());
}

// Hands over only arrows whose direct parent has one of three fixed names; the rest stay and are
// destroyed with the enemy. Without a Ragdoll component none move.
void Enemy::MoveArrowsToRagdoll() {
    auto* rd = newRagdoll ? newRagdoll->GetComponent<Ragdoll>() : nullptr;
    for (::Arrow* a : FindObjectsOfType<::Arrow>()) {
        Transform* parent = a->transform()->parent();
        if (!parent || a->transform()->root() != transform()) continue;
        const std::string& where = parent->gameObject()->name();
        Transform* bone = nullptr;
        if (rd && where == "legs collider") bone = rd->legs.get();
        if (rd && where == "chest") bone = rd->chest.get();
        if (rd && where == "head_end") bone = rd->head.get();
        if (bone) a->transform()->SetParent(bone, true);
    }
}

void Enemy::DropArrows() {
    for (::Arrow* a : FindObjectsOfType<::Arrow>()) {
        if (a->transform()->root() != transform()) continue;
        // Detached arrows escape the enemy's destruction. Their flying flag stays false, so they
        // fall as loose bodies and do not stick again.
        a->transform()->SetParent(nullptr, true);
        if (a->rigidbodyComponent) a->rigidbodyComponent->isKinematic = false;
        if (auto* c = a->GetComponent<Collider>()) c->set_enabled(true);
    }
}

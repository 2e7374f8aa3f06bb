#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/common/HUD.h"
#include "game/common/HeroBase.h"
#include "game/common/HitFlash.h"
#include "game/common/ISoundManager.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// The agent halts once its path left is at most its stopping distance but sets off again only when
// the path has grown a few centimetres beyond it. Without this slack a hero pushed a hair away by a
// hit would leave his enemy halted just out of reach, never attacking again.
constexpr float kReachSlack = 0.1f;
}  // namespace

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.Field("player", &Enemy::player)
        .Field("agent", &Enemy::agent)
        .Field("rigidbody", &Enemy::rigidbody)
        .Field("animator", &Enemy::animator)
        .Field("enemyAnimationEvents", &Enemy::enemyAnimationEvents)
        .Field("isDead", &Enemy::isDead)
        .Field("canBeDamaged", &Enemy::canBeDamaged)
        .Field("attackDelay", &Enemy::attackDelay)
        .Field("maxHealth", &Enemy::maxHealth)
        .Field("health", &Enemy::health)
        .Field("hUD", &Enemy::hUD)
        .Field("huDCanvas", &Enemy::huDCanvas)
        .Field("t", &Enemy::t)
        .Property("DistanceFromPlayer", &Enemy::DistanceFromPlayer)
        .Method("TakeHit", &Enemy::TakeHit);
}

Transform* Enemy::Hero() const {
    if (player) return player->transform();
    if (HeroBase::instance) return HeroBase::instance->transform();
    // Scenes without a Player component (tools, tests) may still tag a stand-in.
    if (GameObject* p = GameObject::FindWithTag("Player")) return p->transform();
    return nullptr;
}

bool Enemy::HeroGone() const {
    HeroBase* hero = player ? player.get() : HeroBase::instance;
    return !hero || hero->isDead;
}

float Enemy::DistanceFromPlayer() const {
    Transform* hero = Hero();
    if (!hero) return std::numeric_limits<float>::max();
    return Vector3::Distance(transform()->position(), hero->position());
}

void Enemy::Awake() {
    health = maxHealth;
    agent = GetComponent<NavMeshAgent>();
    rigidbody = GetComponent<Rigidbody>();
    animator = GetComponentInChildren<Animator>(true);
    enemyAnimationEvents = animator ? animator->GetComponent<EnemyAnimationEvents>() : nullptr;
    huDCanvas = nullptr;
    if (hUD) {
        if (Transform* parent = hUD->transform()->parent()) huDCanvas = parent->gameObject();
    }
}

void Enemy::Start() {
    player = HeroBase::instance;
    // The bar follows through HUD's own screen placement, not through this enemy's turns.
    if (huDCanvas && huDCanvas->transform()->parent()) huDCanvas->transform()->SetParent(nullptr, true);
    RefreshBar();
}

void Enemy::Update() {
    const GameManager* manager = GameManager::instance;
    if ((manager && manager->bossEntry) || HeroGone()) {
        if (agent) agent->set_isStopped(true);
        if (animator) animator->SetBool("walking", false);
        return;
    }
    t += Time::deltaTime;
    if (!agent) return;  // nothing to chase with; the reach test needs the agent's path
    const Vector3 target = Hero()->position();
    agent->set_isStopped(false);
    agent->SetDestination(target);
    if (animator) animator->SetBool("walking", true);
    if (agent->pathPending()) return;
    const float reach = (walkingOn_ ? heldStoppingDistance_ : agent->stoppingDistance) + kReachSlack;
    if (agent->remainingDistance() > reach) {
        WalkOn(false);
        return;
    }
    WalkOn(!HasLineOfFire());
    if (walkingOn_) return;  // in reach, but the shot would not get through: keep walking
    if (animator) animator->SetBool("walking", false);
    transform()->LookAt(target);
    if (t >= attackDelay) {
        t = 0.0f;
        if (animator) animator->SetTrigger("attack");
    }
}

bool Enemy::HasLineOfFire() const {
    return true;
}

void Enemy::WalkOn(bool on) {
    if (on == walkingOn_ || !agent) return;
    if (on) {
        heldStoppingDistance_ = agent->stoppingDistance;
        agent->stoppingDistance = 0.0f;
    } else {
        agent->stoppingDistance = heldStoppingDistance_;
    }
    walkingOn_ = on;
}

void Enemy::OnDestroy() {
    UnsubscribeAttack();
    // The detached bar lives outside this object's hierarchy: it goes with the enemy however the
    // enemy ends (death, scene unload, a caller's Destroy).
    if (huDCanvas && !huDCanvas->IsDestroyScheduled() &&
        huDCanvas->transform()->root() != transform()->root())
        Destroy(huDCanvas.get());
}

void Enemy::TakeHit(int damage, Vector3 /*hitPoint*/, Vector3 hitDirection, std::string /*attacker*/) {
    if (isDead || !canBeDamaged) return;
    // In 64 bits: a huge negative damage must heal, not wrap around.
    const std::int64_t next = static_cast<std::int64_t>(health) - static_cast<std::int64_t>(damage);
    health = static_cast<int>(std::clamp<std::int64_t>(next, 0, std::max(0, maxHealth)));
    RefreshBar();
    if (HitFlash* flash = GetComponent<HitFlash>()) flash->Flash();
    if (rigidbody) rigidbody->AddForce(hitDirection, ForceMode::Impulse);
    if (health != 0) {
        if (ISoundManager::instance) ISoundManager::instance->PlayEnemyHitSound();
        return;
    }
    Die();
}

void Enemy::RefreshBar() {
    if (!hUD || !hUD->healthSlider) return;
    const float fraction = maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    hUD->healthSlider->set_value(fraction);
}

void Enemy::Die() {
    isDead = true;
    if (ISoundManager::instance) ISoundManager::instance->PlayEnemyDeathSound();
    if (huDCanvas) Destroy(huDCanvas.get());
    const Vector3 pos = transform()->position();
    if (GameManager* manager = GameManager::instance) {
        manager->UpdateScore();
        if (Random::value() < manager->Health_Mana_drop_Chance) manager->SpawnPickup(pos);
        manager->SpawnRudraDrop(pos, 1, 2.0f);
        if (manager->bossGameObject && manager->bossGameObject.get() == gameObject()) {
            manager->bossGameObject = nullptr;
            GameManager::bossDeathCount += 1;
            AchievementData::set_HighestBossKillCount(GameManager::bossDeathCount);
            AchievementData::set_BossKillCount(AchievementData::BossKillCount() + 1);
        }
        manager->SpawnEnemies();
    }
    if (HitFlash* flash = GetComponent<HitFlash>()) flash->SpawnDeathEffect();
    Destroy(gameObject());
}

void Enemy::SubscribeAttack(std::function<void()> attack) {
    UnsubscribeAttack();
    if (!enemyAnimationEvents) return;
    enemyAnimationEvents->_AttackEvent.Add(std::move(attack), this);
    subscribed_ = enemyAnimationEvents;
}

void Enemy::UnsubscribeAttack() {
    if (subscribed_) subscribed_->_AttackEvent.Remove(static_cast<const void*>(this));
    subscribed_ = nullptr;
}

}  // namespace VelkorProject

#include "game/enemies/Boss.h"

#include <algorithm>

#include "game/common/HUD.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/PlayEffect.h"
#include "game/player/Arrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

namespace {

constexpr float kPunchSpeed = 50.0f;
constexpr float kAngryTimeScale = 0.5f;
constexpr float kAngryAnimationSpeed = 2.0f;
// The crowd brakes to a halt a little short of the stopping distance; without this slack a hero
// knocked back by a punch would leave the boss standing just out of reach for good.
constexpr float kReachSlack = 0.3f;
// How far back along the line to a hero off the mesh the boss looks for a point to head for.
constexpr float kDetourStep = 0.5f;
constexpr int kDetourSteps = 8;

}  // namespace

void Boss::Reflect(TypeBuilder<Boss>& t) {
    t.Field("alwaysDamagable", &Boss::alwaysDamagable)
        .Field("punchArrow", &Boss::punchArrow)
        .Field("punchArrowRange", &Boss::punchArrowRange)
        .Field("angryArrow", &Boss::angryArrow)
        .Field("damage", &Boss::damage)
        .Field("superAttackThresold", &Boss::superAttackThresold)
        .Field("arrowSpawnPoint", &Boss::arrowSpawnPoint)
        .Field("_t", &Boss::_t)
        .Field("attackCount", &Boss::attackCount)
        .Field("shockWaveParticle", &Boss::shockWaveParticle)
        .Field("runningTrail", &Boss::runningTrail)
        .Field("nextSuperAttack", &Boss::nextSuperAttack)
        .Method("Attack", &Boss::Attack)
        .Method("Land", &Boss::Land);
}

void Boss::OnEnable() {
    SubscribeAttack([this] { Attack(); });
    if (enemyAnimationEvents) enemyAnimationEvents->_LandEvent.Add([this] { Land(); }, this);
}

void Boss::OnDisable() {
    UnsubscribeAttack();
    if (enemyAnimationEvents) enemyAnimationEvents->_LandEvent.Remove(static_cast<const void*>(this));
}

void Boss::OnDestroy() {
    SetAngry(false);
    Enemy::OnDestroy();
}

void Boss::SetAngry(bool angry) {
    if (angryArrow) angryArrow->SetActive(angry);
    if (animator) animator->set_speed(angry ? kAngryAnimationSpeed : 1.0f);
    // A time scale of 0 is someone's pause: it is left alone either way.
    if (Time::timeScale == 0.0f) return;
    if (angry) {
        Time::timeScale = kAngryTimeScale;
        slowed_ = true;
    } else if (slowed_) {
        Time::timeScale = 1.0f;
        slowed_ = false;
    }
}

void Boss::Update() {
    if (Time::timeScale == 0.0f) return;
    if (!alwaysDamagable && animator) canBeDamaged = animator->GetBool("CanBeDamaged");
    if (hUD && hUD->gameObject()->activeSelf() != canBeDamaged) hUD->gameObject()->SetActive(canBeDamaged);
    if (animator && maxHealth > 0)
        animator->SetFloat("Health", static_cast<float>(health) / static_cast<float>(maxHealth));
    SetAngry(animator && animator->GetBool("Angry"));

    Transform* hero = Hero();
    if (HeroGone() || !hero || (animator && animator->GetBool("superattack"))) {
        if (agent && agent->isActiveAndEnabled()) agent->set_isStopped(true);
        if (animator) animator->SetBool("walking", false);
        if (runningTrail && !runningTrail->activeSelf()) runningTrail->SetActive(true);
        return;
    }
    _t += Time::deltaTime;
    if (agent) agent->set_isStopped(false);
    if (animator && animator->currentState() == "Entry") return;

    const Vector3 target = hero->position();
    bool headed = agent && agent->SetDestination(target);
    // A hero off the mesh (pressed against a pillar, say): the boss heads for the nearest point of the
    // mesh on the line back towards itself; the reach test below then uses the straight line.
    if (agent && !headed) {
        const Vector3 back = transform()->position() - target;
        const float length = back.magnitude();
        for (int step = 1; !headed && step <= kDetourSteps && step * kDetourStep < length; ++step)
            headed = agent->SetDestination(target + back * (static_cast<float>(step) * kDetourStep / length));
    }
    if (animator) animator->SetBool("walking", true);
    if (runningTrail && runningTrail->activeSelf()) runningTrail->SetActive(false);
    // A charge can carry the boss off the mesh (into a wall's margin): it is put back on the nearest
    // point. Off the mesh, or with no agent at all, the straight line decides whether the hero is
    // in reach, so it never punches at a hero it cannot reach.
    if (agent && agent->isActiveAndEnabled() && !agent->isOnNavMesh())
        (void)agent->Warp(transform()->position());
    const bool onMesh = agent && agent->isOnNavMesh();
    const float straight = Vector3::Distance(transform()->position(), target);
    const float remaining = onMesh ? std::max(agent->remainingDistance(), straight - kReachSlack) : straight;
    const float reach = agent ? agent->stoppingDistance + kReachSlack : 0.0f;
    if (remaining > reach) return;

    if (animator) animator->SetBool("walking", false);
    // Level, so the charge that may follow runs along the ground.
    const Vector3 self = transform()->position();
    if (Vector3{target.x - self.x, 0.0f, target.z - self.z}.sqrMagnitude() > 1e-6f)
        transform()->LookAt(Vector3{target.x, self.y, target.z});
    if (_t < attackDelay) return;
    _t = 0.0f;
    if (!animator) return;
    if (attackCount < superAttackThresold) {
        animator->SetTrigger("attack");
        return;
    }
    attackCount = 0;
    animator->SetInteger("SuperAttack", nextSuperAttack);
    nextSuperAttack = (nextSuperAttack + 1) % kSuperAttackKinds;
    animator->SetBool("superattack", true);
}

void Boss::Attack() {
    if (punchArrow && arrowSpawnPoint) {
        Arrow* arrow =
            Instantiate(punchArrow.get(), arrowSpawnPoint->position(), arrowSpawnPoint->rotation());
        if (arrow) arrow->SetParameters(kPunchSpeed, damage, punchArrowRange);
    }
    attackCount += 1;
}

void Boss::Land() {
    PlayEffect(shockWaveParticle.get());
}

}  // namespace VelkorProject

/*
 * The visits form a chain: a delayed Appear resets the bomb count and sets isAppeared; while that
 * is set, Update brings the model in, times the bombs and, once the count is full, flies it out to
 * Disappear, which schedules the next Appear. Since each link schedules the next, an early return
 * in Appear or Disappear ends the chain until Appear is called or scheduled anew.
 */
#include "game/flying/FlyingMachine.h"

#include "game/common/ISoundManager.h"
#include "game/enemies/Projectile.h"
#include "game/flying/BombMarker.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ConstantForce.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// The marker lies this far above the hero's feet, so the floor does not hide it.
constexpr float kMarkerLift = 0.04f;
}  // namespace

void FlyingMachine::Reflect(TypeBuilder<FlyingMachine>& t) {
    t.Field("player", &FlyingMachine::player)
        .Field("appearTime", &FlyingMachine::appearTime)
        .Field("machine", &FlyingMachine::machine)
        .Field("projectilePrefab", &FlyingMachine::projectilePrefab)
        .Field("projectileSpawnPoint", &FlyingMachine::projectileSpawnPoint)
        .Field("throwAngle", &FlyingMachine::throwAngle)
        .Field("damage", &FlyingMachine::damage)
        .Field("firstPoint", &FlyingMachine::firstPoint)
        .Field("secondPoint", &FlyingMachine::secondPoint)
        .Field("attackCount", &FlyingMachine::attackCount)
        .Field("isAppeared", &FlyingMachine::isAppeared)
        .Field("t", &FlyingMachine::t)
        .Field("bombMarker", &FlyingMachine::bombMarker)
        .Field("releaseSound", &FlyingMachine::releaseSound)
        .Field("animator", &FlyingMachine::animator)
        .Method("Appear", &FlyingMachine::Appear)
        .Method("DropBomb", &FlyingMachine::DropBomb);
}

bool FlyingMachine::BossEntry() {
    return GameManager::instance && GameManager::instance->bossEntry;
}

void FlyingMachine::Awake() {
    if (GameObject* model = machine.get()) {
        model->SetActive(false);
        // The model has just been switched off, so the search has to include inactive objects.
        if (!animator) animator = model->GetComponentInChildren<Animator>(true);
    }
}

void FlyingMachine::Start() {
    player = HeroBase::instance;
}

void FlyingMachine::OnEnable() {
    // Before the first run the clock of the visits has not started: it starts with the run.
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->get_GameState() == GameState::Initialized) {
        waitingForRun_ = true;
        // Passing this as the owner lets Remove find the handler again by the same pointer.
        GameStateEvents::changed.Add([this](GameState s) { OnGameStateChanged(s); }, this);
        return;
    }
    Invoke("Appear", appearTime);
}

void FlyingMachine::OnDisable() {
    // The handler captures this, so it must not stay registered once the component is disabled.
    if (waitingForRun_) GameStateEvents::changed.Remove(static_cast<const void*>(this));
    waitingForRun_ = false;
    // Enabling again starts the schedule afresh, so no second one may be left running.
    CancelInvoke("Appear");
}

void FlyingMachine::OnGameStateChanged(GameState state) {
    // Changes to other states leave the handler in place, still waiting for the run to start.
    if (!waitingForRun_ || state != GameState::GameStart) return;
    waitingForRun_ = false;
    GameStateEvents::changed.Remove(static_cast<const void*>(this));
    Invoke("Appear", appearTime);
}

void FlyingMachine::Appear() {
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->get_GameState() != GameState::GameStart) return;
    isAppeared = true;
    attackCount = 0;
    if (GameObject* model = machine.get()) {
        if (firstPoint) model->transform()->set_position(firstPoint->position());
        model->SetActive(true);
    }
    // It comes in with the nose up from its last way out, braking, and levels as it settles.
    if (animator) animator->SetBool("Return", false);
}

void FlyingMachine::Disappear() {
    if (GameObject* model = machine.get()) model->SetActive(false);
    isAppeared = false;
    const HeroBase* hero = player.get();
    // Returning here comes before the delay is shortened, so appearTime keeps its value when the
    // chain ends.
    if ((hero && hero->isDead) || BossEntry()) return;
    // The exact comparisons hold because these values are assigned as literals, never computed.
    // The new delay already applies to the visit scheduled below: after the first one, the wait is
    // 20 seconds.
    if (appearTime == 30.0f) {
        appearTime = 20.0f;
    } else if (appearTime == 20.0f) {
        appearTime = 15.0f;
    }
    Invoke("Appear", appearTime);
}

void FlyingMachine::Update() {
    if (!isAppeared) return;
    GameObject* model = machine.get();
    if (!model) {
        // Nothing to fly: the visit is over at once.
        Disappear();
        return;
    }
    Transform* body = model->transform();
    const HeroBase* hero = player.get();
    const float dt = Time::deltaTime;

    if (hero) {
        const Vector3 here = body->position();
        const Vector3 heroAt = hero->transform()->position();
        // The hero's point is raised to the machine's height, so it turns level and does not pitch
        // down towards him.
        const Vector3 look = Vector3{heroAt.x, here.y, heroAt.z} - here;
        // Straight overhead there is no way to face: it keeps the way it faced.
        if (look.sqrMagnitude() > 1e-8f) body->set_localRotation(Quaternion::LookRotation(look));
    }

    // Checked before the hero and boss tests, so a machine that has used up its bombs still leaves
    // when the hero is dead or the boss is coming.
    if (attackCount >= kBombsPerVisit) {
        if (animator) animator->SetBool("Return", true);
        if (!firstPoint) {
            Disappear();
            return;
        }
        const Vector3 exit = firstPoint->position();
        body->set_position(Vector3::MoveTowards(body->position(), exit, kReturnSpeed * dt));
        if (Vector3::Distance(body->position(), exit) < kGoneRange) Disappear();
        return;
    }

    // A dead hero or a boss on its way: the machine hovers where it is and holds its bombs.
    if (!hero || hero->isDead || BossEntry()) return;
    // Each frame covers a share of the remaining distance: at dt 0.02 that is 0.05, so 10 units
    // away it moves 0.5. The approach slows as it nears and need not arrive exactly, which is why
    // bombing asks only for kDropRange.
    if (secondPoint)
        body->set_position(Vector3::Lerp(body->position(), secondPoint->position(), dt * kEaseRate));
    if (animator) animator->SetBool("Return", false);

    // The clock also runs during the approach, so the first bomb may fall as soon as the machine
    // comes within range. It stands still while hovering for a dead hero or boss entry and during
    // the flight out.
    t += dt;
    const bool overHoverPoint =
        !secondPoint || Vector3::Distance(body->position(), secondPoint->position()) < kDropRange;
    if (t > kBombInterval && overHoverPoint) {
        t = 0.0f;
        DropBomb();
    }
}

void FlyingMachine::DropBomb() {
    // Counted before the checks below, so a visit that cannot make bombs still reaches its limit
    // and ends.
    attackCount += 1;
    const HeroBase* hero = player.get();
    if (!hero || !projectilePrefab || !projectileSpawnPoint) return;
    const Vector3 from = projectileSpawnPoint->position();
    Projectile* bomb = Instantiate(projectilePrefab.get(), from, Quaternion::identity());
    if (!bomb) return;
    const Vector3 target = hero->transform()->position();
    bomb->Launch(target, throwAngle, damage);
    // Projectile reads its object's name at the moment of impact, so naming the bomb after Launch
    // is early enough for its hits to carry it.
    bomb->gameObject()->set_name(kBombName);

    if (releaseSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(releaseSound);
    if (bombMarker) {
        float gravityY = 0.0f;
        if (const auto* cf = bomb->GetComponent<ConstantForce>()) gravityY = cf->force.y;
        // Launch does not return its flight time, so Solve is run again with the same start,
        // target, angle and gravity to get the same figure. The marker's growth then matches the
        // bomb's fall; change the inputs in one place and they drift apart.
        const float fall = Projectile::Solve(from, target, throwAngle, gravityY).flightTime;
        const Vector3 spot = target + Vector3{0.0f, kMarkerLift, 0.0f};
        // The copy takes the template's rotation, so the template must already lie as the marker
        // should on the ground.
        const Quaternion flat = bombMarker->transform()->rotation();
        if (BombMarker* marker = Instantiate(bombMarker.get(), spot, flat))
            marker->Watch(bomb->gameObject(), fall);
    }
}

}  // namespace VelkorProject

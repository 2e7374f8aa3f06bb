#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/Pickup.h"
#include "game/collectibles/ShieldItem.h"
#include "game/enemies/Enemy.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerMovement.h"
#include "game/run/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace VelkorProject {

using velkor::GameObject;
using velkor::Joystick;
using velkor::Ref;
using velkor::Time;
using velkor::Vector2;
using velkor::Vector3;

namespace {

// Distances in world units, times in seconds.
constexpr float kFleeRadius = 7.0f;     // enemies nearer than this push the hero away
constexpr float kPanicDistance = 3.0f;  // nearer than this: no new shot, walk or dive away
constexpr float kDiveDistance = 2.5f;
constexpr float kShotRange = 15.0f;     // the bow's default range
constexpr float kApproachDistance = 13.0f;
constexpr float kWallLook = 2.5f;
constexpr float kHomeLeash = 9.0f;      // beyond this from where the run started, drift back
constexpr float kSafeFromEnemies = 6.0f;  // collect only with no enemy nearer than this
constexpr double kClickEvery = 0.5;

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

// A button bound to `method` on its click; for items, only when the bound target is of type T.
bool BoundTo(const velkor::Button& b, std::string_view method, const velkor::TypeInfo* targetType = nullptr) {
    for (const velkor::PersistentCall& call : b.onClick.persistentCalls) {
        if (call.method != method) continue;
        if (!targetType) return true;
        velkor::Object* target = call.target.get();
        GameObject* go = velkor::detail::AsGameObject(target);
        if (!go) continue;
        if (auto* c = dynamic_cast<velkor::Component*>(target)) {
            for (const velkor::TypeInfo* t = velkor::TypeRegistry::Of(c); t; t = t->base)
                if (t == targetType) return true;
            continue;
        }
        for (velkor::Component* c : go->GetComponents<velkor::Component>())
            if (velkor::TypeRegistry::Of(c) == targetType) return true;
    }
    return false;
}

bool Usable(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const auto* b = go->GetComponent<velkor::Button>();
    return !b || b->IsInteractable();
}

}  // namespace

AutoplayBot::AutoplayBot(std::uint32_t seed) : rng_(0x9E3779B97F4A7C15ull ^ (std::uint64_t{seed} << 1)) {
    sceneToken_ = velkor::SceneManager::sceneLoaded.Add([this](velkor::Scene*, velkor::LoadSceneMode) {
        searchNow_ = true;
        ResetRun();
    });
}

AutoplayBot::~AutoplayBot() { velkor::SceneManager::sceneLoaded.Remove(sceneToken_); }

float AutoplayBot::Chance() {
    // splitmix64: the bot's own stream, so its choices do not shift the game's random numbers.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void AutoplayBot::ResetRun() {
    input_.ReleaseAll();
    aiming_ = nullptr;
    aimFrames_ = 0;
    homeKnown_ = false;
    reviveTried_ = false;
    enemies_.clear();
    collectibles_.clear();
    nextScan_ = 0;
    nextShot_ = nextDive_ = nextItem_ = 0;
}

bool AutoplayBot::NeedsSearch() const {
    const Controls& c = controls_;
    return !c.move || !c.attack || !c.triple || !c.power || !c.play || !c.retry || !c.skip || !c.dive;
}

void AutoplayBot::FindControls() {
    Controls c;
    auto& rt = velkor::Runtime::Current();
    for (Joystick* j : rt.FindObjectsOfType<Joystick>(true)) {
        const velkor::TypeInfo* t = velkor::TypeRegistry::Of(j);
        const std::string name = t ? t->name : std::string();
        if (name == "MovementJoystick" && !c.move) c.move = j;
        if (name == "AttackJoystick" && !c.attack) c.attack = j;
        if (name == "TripleAttackJoystick" && !c.triple) c.triple = j;
        if (name == "PowerAttackJoystick" && !c.power) c.power = j;
    }
    // Before the game's stick classes are on the play screen, the hero's own stick field still
    // names the movement stick.
    if (!c.move && Player::instance) {
        if (auto* walk = Player::instance->GetComponent<PlayerMovement>()) c.move = walk->joystick.get();
    }
    const velkor::TypeInfo* health = velkor::TypeRegistry::FindByCpp(typeid(HealthItem));
    const velkor::TypeInfo* shield = velkor::TypeRegistry::FindByCpp(typeid(ShieldItem));
    const velkor::TypeInfo* brahmastra = velkor::TypeRegistry::FindByCpp(typeid(BrahmastraItem));
    for (velkor::Button* b : rt.FindObjectsOfType<velkor::Button>(true)) {
        GameObject* go = b->gameObject();
        auto take = [go](Ref<GameObject>& slot) {
            if (!slot) slot = go;
        };
        if (BoundTo(*b, "PlayClick") || BoundTo(*b, "StartGame")) take(c.play);
        if (BoundTo(*b, "Retry")) take(c.retry);
        if (BoundTo(*b, "SkipClick")) take(c.skip);
        if (BoundTo(*b, "ReviveClick")) take(c.revive);
        if (BoundTo(*b, "Resume")) take(c.resume);
        if (BoundTo(*b, "Dive")) take(c.dive);
        if (health && BoundTo(*b, "Use", health)) take(c.healthItem);
        if (shield && BoundTo(*b, "Use", shield)) take(c.shieldItem);
        if (brahmastra && BoundTo(*b, "Use", brahmastra)) take(c.brahmastraItem);
    }
    controls_ = c;
    obstacleMask_ = velkor::LayerMask::GetMask({"Obstacle"});
}

bool AutoplayBot::ClickWhenUsable(const Ref<GameObject>& element, double every) {
    if (Time::realtimeSinceStartup < nextClick_ || !Usable(element.get())) return false;
    if (!input_.Click(*element)) return false;
    nextClick_ = Time::realtimeSinceStartup + every;
    return true;
}

void AutoplayBot::Act() {
    const double now = Time::realtimeSinceStartup;
    if (searchNow_ || (NeedsSearch() && now >= nextSearch_)) {
        FindControls();
        searchNow_ = false;
        nextSearch_ = now + 1.0;
    }
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    const GameState state = gm->get_GameState();
    if (!stateKnown_ || state != state_) {
        if (stateKnown_ && state_ == GameState::GameStart) ResetRun();
        stateKnown_ = true;
        state_ = state;
        stateSince_ = now;
    }
    switch (state) {
        case GameState::Initialized:
            OnHome();
            break;
        case GameState::GameStart:
            InRun();
            break;
        case GameState::Revive:
            OnRevive();
            break;
        case GameState::GameOver:
            OnScore();
            break;
    }
}

void AutoplayBot::OnHome() {
    if (Time::realtimeSinceStartup - stateSince_ < 0.2) return;
    ClickWhenUsable(controls_.play, kClickEvery);
}

void AutoplayBot::OnRevive() {
    input_.ReleaseAll();
    if (!reviveTried_ && Usable(controls_.revive.get())) {
        if (ClickWhenUsable(controls_.revive, kClickEvery)) reviveTried_ = true;
        return;
    }
    // The offer was refused (no advert came) or is not there: let the run end.
    if (Time::realtimeSinceStartup - stateSince_ < 1.0) return;
    ClickWhenUsable(controls_.skip, kClickEvery);
}

void AutoplayBot::OnScore() {
    input_.ReleaseAll();
    // Give the count-up a moment, as a player would.
    if (Time::realtimeSinceStartup - stateSince_ < 1.5) return;
    ClickWhenUsable(controls_.retry, 1.0);
}

Vector2 AutoplayBot::FleeFrom(Vector3 hero, const std::vector<Threat>& enemies) {
    Vector2 push;
    for (const Threat& e : enemies) {
        Vector2 away = Flat(hero - e.position);
        const float d = away.magnitude();
        if (d >= kFleeRadius) continue;
        // Standing on top of an enemy: any way out is better than none.
        if (d < 1e-3f) away = {1.0f, 0.0f};
        const float weight = (kFleeRadius - d) / kFleeRadius * (e.boss ? 2.0f : 1.0f) * 2.0f;
        push += away.normalized() * weight;
    }
    return push;
}

void AutoplayBot::InRun() {
    GameManager* gm = GameManager::instance;
    Player* hero = Player::instance;
    if (!hero || hero->isDead || gm->bossEntry) {
        input_.ReleaseAll();
        aiming_ = nullptr;
        return;
    }
    const double now = Time::time;
    if (Time::timeScale <= 0.0f) {
        // Paused (a pause or an intro that waits): let go and press Resume when there is one.
        input_.ReleaseAll();
        aiming_ = nullptr;
        ClickWhenUsable(controls_.resume, kClickEvery);
        return;
    }

    const Vector3 p = hero->transform()->position();
    if (!homeKnown_) {
        home_ = p;
        homeKnown_ = true;
    }

    // What the hero sees.
    std::vector<Threat> threats;
    const GameObject* bossObject = gm->bossGameObject.get();
    Vector3 nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    bool nearestIsBoss = false;
    bool bossInRange = false;
    int within4 = 0, within10 = 0, within12 = 0;
    // Scanning the scene costs more than the rest of a decision: the lists are refreshed every few
    // frames and read through weak references in between (new arrivals wait at most that long).
    if (Time::frameCount >= nextScan_) {
        enemies_.clear();
        for (Enemy* e : velkor::Runtime::Current().FindObjectsOfType<Enemy>()) enemies_.emplace_back(e);
        collectibles_.clear();
        for (Collectible* c : velkor::Runtime::Current().FindObjectsOfType<Collectible>()) collectibles_.emplace_back(c);
        nextScan_ = Time::frameCount + 3;
    }
    for (const Ref<Enemy>& ref : enemies_) {
        Enemy* e = ref.get();
        if (!e || e->isDead || !e->gameObject()->activeInHierarchy()) continue;
        const Vector3 ep = e->transform()->position();
        const bool boss = e->gameObject() == bossObject;
        const float d = Flat(ep - p).magnitude();
        threats.push_back({ep, boss});
        if (d < 4.0f) ++within4;
        if (d < 10.0f) ++within10;
        if (d < 12.0f) ++within12;
        if (boss && d < kShotRange) bossInRange = true;
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = ep;
            nearestIsBoss = boss;
        }
    }
    const bool anyEnemy = !threats.empty();
    const float healthShare = hero->maxHealth > 0 ? static_cast<float>(hero->health) / hero->maxHealth : 1.0f;
    const int mana = hero->mana;
    Bow* bow = hero->bow.get();
    const int tripleCost = bow ? bow->tripleArrowManaCost : 20;
    const int powerCost = bow ? bow->powerArrowManaCost : 50;
    velkor::Animator* animator = hero->animator.get();
    const bool shooting = animator && animator->GetInteger("Shoot") != 0;
    auto* dive = hero->GetComponent<PlayerDive>();
    const bool diving = dive && dive->isDiving;

    // Items first: they are what keeps a run going.
    if (now >= nextItem_) {
        const Ref<GameObject>* item = nullptr;
        if (healthShare < 0.35f) item = &controls_.healthItem;
        else if ((within4 >= 2 || (bossInRange && nearestDistance < 6.0f)) && !hero->isShielded && healthShare < 0.8f)
            item = &controls_.shieldItem;
        else if (within10 >= 4 || (bossInRange && healthShare < 0.5f))
            item = &controls_.brahmastraItem;
        if (item && Usable(item->get()) && input_.Click(**item)) nextItem_ = now + 2.0;
    }

    // Walking.
    Vector2 walk = FleeFrom(p, threats);
    static const std::array<Vector2, 8> around = [] {
        std::array<Vector2, 8> a{};
        for (size_t i = 0; i < a.size(); ++i) {
            const float angle = static_cast<float>(i) * 0.7853982f;
            a[i] = {std::cos(angle), std::sin(angle)};
        }
        return a;
    }();
    for (const Vector2& d : around) {
        velkor::RaycastHit hit;
        if (velkor::Physics::Raycast(p + Vector3{0, 1, 0}, {d.x, 0, d.y}, hit, kWallLook, obstacleMask_))
            walk -= d * ((kWallLook - hit.distance()) / kWallLook * 2.0f);
    }
    const Vector2 toHome = Flat(home_ - p);
    if (toHome.magnitude() > kHomeLeash) walk += toHome.normalized() * ((toHome.magnitude() - kHomeLeash) / kHomeLeash);

    bool collecting = false;
    if (nearestDistance > kSafeFromEnemies) {
        const Collectible* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Ref<Collectible>& ref : collectibles_) {
            Collectible* c = ref.get();
            if (!c || c->collected() || !c->gameObject()->activeInHierarchy()) continue;
            if (auto* pickup = dynamic_cast<Pickup*>(c)) {
                const bool wanted = (pickup->healthAmount > 0 && hero->health < hero->maxHealth) ||
                                    (pickup->manaAmount > 0 && hero->mana < hero->maxMana);
                if (!wanted) continue;
            }
            const Vector3 cp = c->transform()->position();
            bool guarded = false;
            for (const Threat& t : threats) guarded = guarded || Flat(t.position - cp).magnitude() < 4.0f;
            if (guarded) continue;
            const float d = Flat(cp - p).magnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        if (best && bestDistance > 0.3f) {
            walk += Flat(best->transform()->position() - p).normalized() * 1.5f;
            collecting = true;
        }
    }
    if (!collecting && anyEnemy && nearestDistance > kApproachDistance) walk += Flat(nearest - p).normalized() * 0.8f;

    Joystick* move = controls_.move.get();
    bool walkingAway = false;
    if (move) {
        if (walk.magnitude() > 0.25f && !diving) {
            const Vector2 value = walk.normalized() * 0.9f;
            const Vector2 before = input_.HeldValue(*move);
            input_.Hold(*move, value);
            walkingAway = anyEnemy && Vector2::Dot(before.normalized(), Flat(p - nearest).normalized()) > 0.5f;
        } else {
            input_.Release(*move);
        }
    }

    // A dive along the way the hero already walks, away from an enemy at arm's length.
    if (anyEnemy && nearestDistance < kDiveDistance && walkingAway && !diving && !shooting && now >= nextDive_ &&
        Usable(controls_.dive.get()) && input_.Click(*controls_.dive)) {
        nextDive_ = now + 1.5;
        return;
    }

    // An aimed shot under way: follow the target, release after a few frames.
    if (Joystick* stick = aiming_.get()) {
        if (!anyEnemy || !stick->isActiveAndEnabled()) {
            input_.Release(*stick);
            aiming_ = nullptr;
            return;
        }
        if (++aimFrames_ >= 4) {
            input_.Release(*stick);
            aiming_ = nullptr;
            nextShot_ = now + 0.1;
        } else {
            input_.Hold(*stick, Flat(nearest - p).normalized() * 0.9f);
        }
        return;
    }

    if (!anyEnemy || shooting || now < nextShot_ || nearestDistance > kShotRange) return;
    // Too close to stand and draw, unless there is no way out.
    if (nearestDistance < kPanicDistance && (now < nextDive_ || Chance() > 0.3f)) return;

    Joystick* stick = controls_.attack.get();
    if (controls_.power && mana >= powerCost && (nearestIsBoss || bossInRange || Chance() < 0.15f))
        stick = controls_.power.get();
    else if (controls_.triple && mana >= tripleCost + 10 && (within12 >= 2 || Chance() < 0.2f))
        stick = controls_.triple.get();
    if (!stick || !stick->isActiveAndEnabled()) stick = controls_.attack.get();
    if (!stick || !stick->isActiveAndEnabled()) return;

    if (Chance() < 0.25f) {
        input_.Hold(*stick, Flat(nearest - p).normalized() * 0.9f);
        aiming_ = stick;
        aimFrames_ = 0;
    } else {
        input_.Tap(*stick);
        nextShot_ = now + 0.1;
    }
}

}  // namespace VelkorProject

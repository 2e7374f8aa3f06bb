#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "game/ads/AdOverlay.h"
#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/Pickup.h"
#include "game/collectibles/ShieldItem.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Enemy_Melee.h"
#include "game/enemies/Projectile.h"
#include "game/palace/BossPortal.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerMovement.h"
#include "game/run/GameManager.h"
#include "platform/ads/AdsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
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
constexpr float kShotRange = 15.0f;  // the bow's default range
constexpr float kApproachDistance = 13.0f;
constexpr float kWallLook = 2.5f;
constexpr float kHomeLeash = 9.0f;        // beyond this from where the run started, drift back
constexpr float kSetDownJump = 20.0f;     // a hero seen this much further on was carried: home moves
constexpr float kSafeFromEnemies = 6.0f;  // collect only with no enemy nearer than this
constexpr double kClickEvery = 0.5;
constexpr float kDiveRoom = 7.5f;        // a dash covers 6.4 units
constexpr float kIncomingMiss = 2.0f;    // a bolt passing nearer than this is a hit
constexpr float kIncomingWithin = 1.6f;  // seconds: bolts due later are not dodged yet
constexpr float kMeleeKeepOff = 5.5f;    // a sword fighter nearer than this: walk, do not draw

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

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

AutoplayBot::~AutoplayBot() {
    velkor::SceneManager::sceneLoaded.Remove(sceneToken_);
}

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
    lastSeenKnown_ = false;
    portals_.clear();
    reviveTried_ = false;
    enemies_.clear();
    collectibles_.clear();
    nextScan_ = 0;
    nextShot_ = nextDive_ = nextItem_ = 0;
    stuckCheckAt_ = wanderUntil_ = bossBusyAt_ = 0;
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
    const velkor::TypeInfo* overlay = velkor::TypeRegistry::FindByCpp(typeid(AdOverlay));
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
        if (overlay && BoundTo(*b, "Close", overlay)) take(c.adClose);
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
    // An advert covers the screen (the revive's, say): nothing under it until it is closed, and
    // it is closed as soon as its button shows.
    if (const velkor::AdsSystem* ads = velkor::AdsSystem::Find(); ads && ads->shown()) {
        input_.ReleaseAll();
        aiming_ = nullptr;
        ClickWhenUsable(controls_.adClose, kClickEvery);
        return;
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

// The run step: perceive once, then for each of the three things the bot does in a run (an item,
// its feet, its bow) decide from what it saw and act. Clicks act at once (the game answers inside
// the call: a health item heals before the next line runs), so each choice is made after the acts
// before it, in the order a player's thumbs would go.
void AutoplayBot::InRun() {
    const Sight sight = Perceive();
    switch (sight.stance) {
        case Stance::StandDown:
            input_.ReleaseAll();
            aiming_ = nullptr;
            return;
        case Stance::Paused:
            // Paused (a pause or an intro that waits): let go and press Resume when there is one.
            input_.ReleaseAll();
            aiming_ = nullptr;
            ClickWhenUsable(controls_.resume, kClickEvery);
            return;
        case Stance::Play:
            break;
    }
    if (sight.boss.present && sight.now >= bossSideUntil_) {
        bossSide_ = Chance() < 0.5f ? -1.0f : 1.0f;
        bossSideUntil_ = sight.now + 4.0;
    }
    const AutoplayBossTactics::Sight& b = sight.boss;
    if (!b.present || b.punching || b.hammering || b.volley || b.charging || b.damageable ||
        b.distance > 5.0f)
        bossBusyAt_ = sight.now;
    bossStalled_ = sight.now - bossBusyAt_ > 2.5;
    if (sight.now >= stuckCheckAt_) {
        const bool still = Flat(sight.position - stuckFrom_).magnitude() < 1.5f;
        const bool noKill = GameManager::enemyDeathCount == killsAtCheck_;
        if (still && noKill && stuckCheckAt_ > 0 && !(b.present && b.damageable)) {
            const float angle = Chance() * 6.2831853f;
            wander_ = {std::cos(angle), std::sin(angle)};
            wanderUntil_ = sight.now + 2.0;
        }
        stuckFrom_ = sight.position;
        killsAtCheck_ = GameManager::enemyDeathCount;
        stuckCheckAt_ = sight.now + 4.0;
    }
    UseItem(ChooseItem(sight), sight);
    if (Move(ChooseMovement(sight), sight)) return;
    Shoot(ChooseShot(sight), sight);
}

AutoplayBot::Sight AutoplayBot::Perceive() {
    Sight s;
    GameManager* gm = GameManager::instance;
    Player* hero = Player::instance;
    if (!hero || hero->isDead || gm->bossEntry) {
        s.stance = Stance::StandDown;
        return s;
    }
    s.now = Time::time;
    if (Time::timeScale <= 0.0f) {
        s.stance = Stance::Paused;
        return s;
    }
    s.hero = hero;
    s.position = hero->transform()->position();
    const Vector3 p = s.position;
    if (!homeKnown_) {
        home_ = p;
        homeKnown_ = true;
    }
    if (lastSeenKnown_ && Flat(p - lastSeen_).magnitude() > kSetDownJump) home_ = p;
    lastSeen_ = p;
    lastSeenKnown_ = true;

    // What the hero sees.
    const GameObject* bossObject = gm->bossGameObject.get();
    // Scanning the scene costs more than the rest of a decision: the lists are refreshed every few
    // frames and read through weak references in between (new arrivals wait at most that long).
    if (Time::frameCount >= nextScan_) {
        enemies_.clear();
        for (Enemy* e : velkor::Runtime::Current().FindObjectsOfType<Enemy>()) enemies_.emplace_back(e);
        collectibles_.clear();
        for (Collectible* c : velkor::Runtime::Current().FindObjectsOfType<Collectible>())
            collectibles_.emplace_back(c);
        projectiles_.clear();
        for (Projectile* pr : velkor::Runtime::Current().FindObjectsOfType<Projectile>())
            projectiles_.emplace_back(pr);
        traps_.Scan();
        portals_.clear();
        for (BossPortal* portal : velkor::Runtime::Current().FindObjectsOfType<BossPortal>())
            portals_.emplace_back(portal);
        bombs_.Scan();
        nextScan_ = Time::frameCount + 3;
    }
    for (const Ref<Enemy>& ref : enemies_) {
        Enemy* e = ref.get();
        if (!e || e->isDead || !e->gameObject()->activeInHierarchy()) continue;
        const Vector3 ep = e->transform()->position();
        const bool boss = e->gameObject() == bossObject;
        const float d = Flat(ep - p).magnitude();
        s.threats.push_back({ep, boss});
        if (d < 4.0f) ++s.within4;
        if (d < 10.0f) ++s.within10;
        if (d < 12.0f) ++s.within12;
        if (boss && d < kShotRange) s.bossInRange = true;
        if (!boss && dynamic_cast<Enemy_Melee*>(e) && d < s.nearestMeleeDistance) s.nearestMeleeDistance = d;
        if (d < s.nearestDistance) {
            s.nearestDistance = d;
            s.nearest = ep;
            s.nearestIsBoss = boss;
        }
    }
    s.anyEnemy = !s.threats.empty();
    for (const Ref<BossPortal>& ref : portals_) {
        const BossPortal* portal = ref.get();
        if (!portal || !portal->gameObject()->activeInHierarchy()) continue;
        s.portalOpen = true;
        s.portal = portal->transform()->position();
        break;
    }
    // A thrown body flies level-straight towards where the hero stood at the throw: one whose line
    // passes near him and that gets there soon is stepped out of, sideways.
    for (const Ref<Projectile>& ref : projectiles_) {
        Projectile* pr = ref.get();
        if (!pr || !pr->gameObject()->activeInHierarchy()) continue;
        auto* body = pr->GetComponent<velkor::Rigidbody>();
        if (!body) continue;
        const Vector2 v = Flat(body->velocity());
        const float speed2 = Vector2::Dot(v, v);
        if (speed2 < 0.25f) continue;
        const Vector2 q = Flat(pr->transform()->position());
        const Vector2 toHero = Flat(p) - q;
        const float t = Vector2::Dot(toHero, v) / speed2;
        if (t < 0.0f || t > kIncomingWithin) continue;
        const Vector2 miss = toHero - v * t;
        if (miss.magnitude() >= kIncomingMiss) continue;
        s.incoming = true;
        Vector2 side{-v.y, v.x};
        if (Vector2::Dot(side, miss) < 0.0f) side = side * -1.0f;
        s.dodge += side.normalized() * ((kIncomingMiss - miss.magnitude()) / kIncomingMiss + 0.5f);
    }
    s.boss = AutoplayBossTactics::Look(bossObject ? bossObject->GetComponent<Boss>() : nullptr, p);
    s.aimAt = s.nearest;
    s.aimDistance = s.nearestDistance;
    if (s.boss.present) {
        if (s.boss.damageable) {
            s.aimAt = s.boss.position;
            s.aimDistance = s.boss.distance;
        } else {
            // An arrow on a boss that cannot be hurt is wasted: the bow turns to the others.
            s.aimDistance = std::numeric_limits<float>::max();
            for (const Threat& t : s.threats) {
                const float d = Flat(t.position - p).magnitude();
                if (!t.boss && d < s.aimDistance) {
                    s.aimDistance = d;
                    s.aimAt = t.position;
                }
            }
        }
    }
    s.healthShare = hero->maxHealth > 0 ? static_cast<float>(hero->health) / hero->maxHealth : 1.0f;
    s.mana = hero->mana;
    Bow* bow = hero->bow.get();
    s.tripleCost = bow ? bow->tripleArrowManaCost : 20;
    s.powerCost = bow ? bow->powerArrowManaCost : 50;
    velkor::Animator* animator = hero->animator.get();
    s.shooting = animator && animator->GetInteger("Shoot") != 0;
    auto* dive = hero->GetComponent<PlayerDive>();
    s.diving = dive && dive->isDiving;
    s.stance = Stance::Play;
    return s;
}

// Items first: they are what keeps a run going.
const Ref<GameObject>* AutoplayBot::ChooseItem(const Sight& s) const {
    if (s.now < nextItem_) return nullptr;
    if (s.healthShare < 0.35f) return &controls_.healthItem;
    if ((s.within4 >= 2 || (s.bossInRange && s.nearestDistance < 6.0f)) && !s.hero->isShielded &&
        s.healthShare < 0.8f)
        return &controls_.shieldItem;
    if (s.within10 >= 4 || (s.bossInRange && s.boss.damageable && s.healthShare < 0.5f))
        return &controls_.brahmastraItem;
    return nullptr;
}

void AutoplayBot::UseItem(const Ref<GameObject>* item, const Sight& s) {
    if (item && Usable(item->get()) && input_.Click(**item)) nextItem_ = s.now + 2.0;
}

AutoplayBot::Movement AutoplayBot::ChooseMovement(const Sight& s) const {
    const Vector3 p = s.position;
    Player* hero = s.hero;
    // Walking. The boss is kept at its own distance (AutoplayBossTactics), not fled from.
    Vector2 walk;
    AutoplayBossTactics::Orders bossOrders;
    if (s.boss.present) {
        std::vector<Threat> others;
        for (const Threat& t : s.threats)
            if (!t.boss) others.push_back(t);
        walk = FleeFrom(p, others);
        bossOrders = AutoplayBossTactics::Steer(s.boss, p, bossSide_);
        // A pillar or wall on the way to the boss: round it on the side the hero circles.
        const Vector2 toBoss = Flat(s.boss.position - p);
        velkor::RaycastHit blocked;
        if (toBoss.magnitude() > 1.0f && Vector2::Dot(bossOrders.walk, toBoss) > 0.0f &&
            velkor::Physics::Raycast(p + Vector3{0, 1, 0}, Vector3{toBoss.x, 0, toBoss.y}.normalized(),
                                     blocked, std::min(toBoss.magnitude(), 4.0f), obstacleMask_))
            bossOrders.walk += Vector2{-toBoss.y, toBoss.x}.normalized() * (1.5f * bossSide_);
        walk += bossOrders.walk * 2.0f;
        if (bossStalled_) walk += toBoss.normalized() * 2.0f;
    } else {
        walk = FleeFrom(p, s.threats);
    }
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
    // A trap hurts more than anything else on the field: its push outweighs the rest.
    walk += traps_.Push(p) * 3.0f;
    // So does a bomb coming down where he stands: its mark shows where.
    walk += bombs_.Push(p) * 3.0f;
    // A bolt is stepped out of, but not into the boss's fist, hammer or charge.
    const bool bossBusy = s.boss.punching || s.boss.hammering || s.boss.charging;
    if (s.incoming) walk += s.dodge * (bossBusy ? 1.0f : 3.0f);
    if (s.now < wanderUntil_) walk += wander_ * 3.0f;
    const Vector2 toHome = Flat(home_ - p);
    if (s.portalOpen)
        walk += Flat(s.portal - p).normalized() * 2.5f;  // the way on is through it, whatever is about
    else if (toHome.magnitude() > kHomeLeash)
        walk += toHome.normalized() * ((toHome.magnitude() - kHomeLeash) / kHomeLeash);

    bool collecting = false;
    if (s.nearestDistance > kSafeFromEnemies) {
        const Collectible* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Ref<Collectible>& ref : collectibles_) {
            Collectible* c = ref.get();
            if (!c || c->collected() || !c->gameObject()->activeInHierarchy()) continue;
            if (auto* pickup = dynamic_cast<Pickup*>(c)) {
                // Read now, not from the sight: an item used this step may have filled them.
                const bool wanted = (pickup->healthAmount > 0 && hero->health < hero->maxHealth) ||
                                    (pickup->manaAmount > 0 && hero->mana < hero->maxMana);
                if (!wanted) continue;
            }
            const Vector3 cp = c->transform()->position();
            bool guarded = false;
            for (const Threat& t : s.threats) guarded = guarded || Flat(t.position - cp).magnitude() < 4.0f;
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
    if (!collecting && s.anyEnemy && s.nearestDistance > kApproachDistance)
        walk += Flat(s.nearest - p).normalized() * 0.8f;

    Movement m;
    Joystick* move = controls_.move.get();
    bool walkingAway = false;
    if (move) {
        if (walk.magnitude() > 0.25f && !s.diving) {
            m.hold = true;
            m.value = walk.normalized() * 0.9f;
            const Vector2 before = input_.HeldValue(*move);
            walkingAway =
                s.anyEnemy && Vector2::Dot(before.normalized(), Flat(p - s.nearest).normalized()) > 0.5f;
        }
    }
    // A dive along the way the hero already walks, away from an enemy at arm's length.
    m.dive = s.anyEnemy && s.nearestDistance < kDiveDistance && walkingAway && !s.diving && !s.shooting &&
             s.now >= nextDive_ &&
             !velkor::Physics::Raycast(p + Vector3{0, 1, 0}, Vector3{m.value.x, 0, m.value.y}.normalized(),
                                       kDiveRoom, obstacleMask_);
    // A dash moves the hero straight through whatever is in the way: never towards a wall or over a
    // trap. Out of the boss's way the first clear heading nearest the one wanted will do; the hero
    // turns to it first, since the dive goes where he faces.
    if (bossOrders.dive && m.hold && !s.diving && !s.shooting && s.now >= nextDive_) {
        const Vector2 wanted = m.value.normalized();
        static constexpr std::array<float, 5> turns{0.0f, 0.7853982f, -0.7853982f, 1.5707963f, -1.5707963f};
        for (float turn : turns) {
            const float c = std::cos(turn), sn = std::sin(turn);
            const Vector2 way{wanted.x * c - wanted.y * sn, wanted.x * sn + wanted.y * c};
            if (velkor::Physics::Raycast(p + Vector3{0, 1, 0}, Vector3{way.x, 0, way.y}, kDiveRoom,
                                         obstacleMask_) ||
                traps_.Crosses(p, way, kDiveRoom))
                continue;
            m.value = way * 0.9f;
            const Vector2 before = input_.HeldValue(*move);
            m.dive = Vector2::Dot(before.normalized(), way) > 0.7f;
            break;
        }
    }
    // Nor over a trap.
    if (m.dive && traps_.Crosses(p, m.value, kDiveRoom)) m.dive = false;
    return m;
}

bool AutoplayBot::Move(const Movement& m, const Sight& s) {
    if (Joystick* move = controls_.move.get()) {
        if (m.hold)
            input_.Hold(*move, m.value);
        else
            input_.Release(*move);
    }
    if (m.dive && Usable(controls_.dive.get()) && input_.Click(*controls_.dive)) {
        nextDive_ = s.now + 1.5;
        return true;
    }
    return false;
}

AutoplayBot::Shot AutoplayBot::ChooseShot(const Sight& s) {
    const Vector3 p = s.position;
    Shot shot;
    // An aimed shot under way: follow the target, release after a few frames.
    if (Joystick* stick = aiming_.get()) {
        shot.stick = stick;
        if (!s.anyEnemy || !stick->isActiveAndEnabled())
            shot.kind = Shot::Kind::DropAim;
        else if (aimFrames_ + 1 >= 4)
            shot.kind = Shot::Kind::LoosenAim;
        else {
            shot.kind = Shot::Kind::FollowAim;
            shot.value = Flat(s.aimAt - p).normalized() * 0.9f;
        }
        return shot;
    }

    if (!s.anyEnemy || s.shooting || s.now < nextShot_ || s.aimDistance > kShotRange) return shot;
    if (AutoplayBossTactics::HoldFire(s.boss)) return shot;
    // Drawing roots the hero: not with a bolt on its way or a sword fighter about to swing.
    if (s.incoming || s.nearestMeleeDistance < kMeleeKeepOff) return shot;
    // Too close to stand and draw, unless there is no way out.
    if (s.nearestDistance < kPanicDistance && (s.now < nextDive_ || Chance() > 0.3f)) return shot;

    Joystick* stick = controls_.attack.get();
    const bool bossTarget = s.boss.present && s.boss.damageable;
    // Mana only comes from pickups and runes: the triple shot (three arrows of three) does the most
    // for it, and it goes on the boss while it can be hurt; a power shot only when the mana is full
    // enough to spare it.
    // Away from the boss two triple shots' worth is kept back for its next opening.
    if (controls_.triple && s.mana >= s.tripleCost &&
        (bossTarget || (s.mana >= s.tripleCost * 3 && (s.within12 >= 2 || Chance() < 0.2f))))
        stick = controls_.triple.get();
    else if (controls_.power && s.mana >= s.powerCost + s.tripleCost && !s.boss.present && Chance() < 0.15f)
        stick = controls_.power.get();
    if (!stick || !stick->isActiveAndEnabled()) stick = controls_.attack.get();
    if (!stick || !stick->isActiveAndEnabled()) return shot;

    shot.stick = stick;
    // With a boss on the field a tap could go to the boss while it cannot be hurt: every shot is
    // aimed then, but for the boss itself while it can be hurt and is the nearest (a tap goes to
    // the nearest enemy, and it leaves sooner than a drag).
    const bool tapTheBoss = bossTarget && s.nearestIsBoss;
    if ((s.boss.present && !tapTheBoss) || (!s.boss.present && Chance() < 0.25f)) {
        shot.kind = Shot::Kind::StartAim;
        shot.value = Flat(s.aimAt - p).normalized() * 0.9f;
    } else {
        shot.kind = Shot::Kind::Tap;
    }
    return shot;
}

void AutoplayBot::Shoot(const Shot& shot, const Sight& s) {
    switch (shot.kind) {
        case Shot::Kind::None:
            return;
        case Shot::Kind::DropAim:
            input_.Release(*shot.stick);
            aiming_ = nullptr;
            return;
        case Shot::Kind::LoosenAim:
            ++aimFrames_;
            input_.Release(*shot.stick);
            aiming_ = nullptr;
            nextShot_ = s.now + 0.1;
            return;
        case Shot::Kind::FollowAim:
            ++aimFrames_;
            input_.Hold(*shot.stick, shot.value);
            return;
        case Shot::Kind::StartAim:
            input_.Hold(*shot.stick, shot.value);
            aiming_ = shot.stick;
            aimFrames_ = 0;
            return;
        case Shot::Kind::Tap:
            input_.Tap(*shot.stick);
            nextShot_ = s.now + 0.1;
            return;
    }
}

}  // namespace VelkorProject

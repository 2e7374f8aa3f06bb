#include "game/autoplay/TowerAutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "game/tower/Arrow.h"
#include "game/tower/Enemy.h"
#include "game/tower/Explosion.h"
#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "game/tower/PlayerArcher.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using velkor::GameObject;
using velkor::Time;
using velkor::Transform;
using velkor::Vector2;
using velkor::Vector3;

namespace {

constexpr double kClickEvery = 0.3;     // real seconds between clicks, time for each to be handled
constexpr float kInLane = 0.2f;         // a walker this far off the archer's shooting plane is not aimed at
constexpr float kAimTolerance = 0.12f;  // degrees of aim between the shot a release looses and the one wanted
constexpr int kLeastHeldFrames = 3;
constexpr int kMostHeldFrames = 90;    // an aim that never settles is let go all the same
constexpr float kCloseCall = 12.0f;    // a walker this near its attacking distance is close
constexpr float kBunch = 5.0f;         // walkers this near the target stand in one bunch
constexpr float kMarkJitter = 0.08f;   // the point aimed at wanders this much up or down
constexpr double kBetweenShots = 0.1;  // game seconds between a release and the next press
constexpr int kMostBrowses = 8;
// After an arrow's arrival, the time for its hit to show (a death, a slower walk) before the walker
// is aimed at again.
constexpr double kSettle = 0.25;
const char* const kReloading = "Reloading";

// An object of the loaded scenes by its name, shown or not (never a template).
GameObject* Named(std::string_view name) {
    for (GameObject* go : velkor::Runtime::Current().AllObjects(true))
        if (go->name() == name && !go->IsDestroyScheduled()) return go;
    return nullptr;
}

bool Usable(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const auto* b = go->GetComponent<velkor::Button>();
    return !b || b->IsInteractable();
}

bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

bool BoundTo(const velkor::Button& b, std::string_view method) {
    return std::any_of(b.onClick.persistentCalls.begin(), b.onClick.persistentCalls.end(),
                       [method](const velkor::PersistentCall& c) { return c.method == method; });
}

// The first button bound to `method`, under `root` when one is given.
GameObject* ButtonBoundTo(std::string_view method, const GameObject* root = nullptr) {
    std::vector<velkor::Button*> buttons =
        root ? root->GetComponentsInChildren<velkor::Button>(true)
             : velkor::Runtime::Current().FindObjectsOfType<velkor::Button>(true);
    for (velkor::Button* b : buttons)
        if (BoundTo(*b, method) && !b->gameObject()->IsTemplate()) return b->gameObject();
    return nullptr;
}

// The number a label shows ("1500", "Price: 1500"); -1 without one.
int NumberIn(const GameObject* label) {
    const auto* text = label ? label->GetComponent<velkor::Text>() : nullptr;
    if (!text) return -1;
    int value = -1;
    for (char c : text->text()) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0) {
            break;
        }
    }
    return value;
}

Transform* FindBelow(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* f = FindBelow(c, name)) return f;
    }
    return nullptr;
}

Transform* Part(const ::Enemy& e, std::string_view name) {
    return FindBelow(e.transform(), name);
}

bool Alive(const ::Enemy* e) {
    return e && !e->isDead() && e->lives > 0.0f;
}

// The special arrow of this kind the level offers and has recharged, or -1.
int ReadySpecial(const Manager& m, arrowTypes kind) {
    if (!m.data) return -1;
    for (size_t i = 0; i < m.data->specialArrows.size(); ++i) {
        const specialArrow& s = m.data->specialArrows[i];
        const ::Arrow* a = s.arrow ? s.arrow->GetComponent<::Arrow>() : nullptr;
        if (!a || a->arrowType != kind || !s.button) continue;
        Transform* b = s.button->transform()->Find("button");
        if (b && Usable(b->gameObject())) return static_cast<int>(i);
    }
    return -1;
}

// The aim a release leaves: the archer's aim creeps a degree towards level on the frame it is let go.
float Creep(float aim) {
    if (static_cast<int>(aim) == 0) return aim;
    return aim + (aim <= 0.0f ? 1.0f : -1.0f);
}
// The aim to hold for a release to leave `aim`.
float Uncreep(float aim) {
    return aim >= 0.0f ? aim + 1.0f : aim - 1.0f;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

TowerAutoplayBot::TowerAutoplayBot(std::uint32_t seed)
    : rng_(0xD1B54A32D192ED03ull ^ (std::uint64_t{seed} << 1)) {
    sceneToken_ =
        velkor::SceneManager::sceneLoaded.Add([this](velkor::Scene*, velkor::LoadSceneMode) { Reset(); });
}

TowerAutoplayBot::~TowerAutoplayBot() {
    velkor::SceneManager::sceneLoaded.Remove(sceneToken_);
}

float TowerAutoplayBot::Chance() {
    // splitmix64: the bot's own stream, so its choices do not shift the game's random numbers.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void TowerAutoplayBot::Reset() {
    Lift();
    aiming_ = false;
    target_ = Target{};
    shop_ = Shop::Browse;
    shopGuard_ = 0;
    nextShot_ = 0;
    pending_.clear();
}

void TowerAutoplayBot::Stop() {
    Lift();
    aiming_ = false;
}

void TowerAutoplayBot::Press(Vector2 at) {
    velkor::EventSystem::Current().PointerDown(kFingerId, at);
    down_ = true;
    fingerAt_ = at;
    pressAt_ = at;
}

void TowerAutoplayBot::MoveTo(Vector2 at) {
    if (!down_) return;
    if (at.x == fingerAt_.x && at.y == fingerAt_.y) return;
    velkor::EventSystem::Current().PointerMove(kFingerId, at);
    fingerAt_ = at;
}

void TowerAutoplayBot::Lift() {
    if (!down_) return;
    velkor::EventSystem::Current().PointerUp(kFingerId, fingerAt_);
    down_ = false;
}

bool TowerAutoplayBot::ClickWhenUsable(GameObject* element) {
    if (Time::realtimeSinceStartup < nextClick_ || !Usable(element)) return false;
    if (!input_.Click(*element)) return false;
    nextClick_ = Time::realtimeSinceStartup + kClickEvery;
    return true;
}

void TowerAutoplayBot::Act() {
    Manager* m = velkor::Runtime::Current().FindObjectOfType<Manager>();
    if (m && m->tutorial) return;  // the tutorial's target is for a player to find
    if (m) {
        InLevel(*m);
    } else {
        Stop();
        InMenu();
    }
}

// ---------------------------------------------------------------------------------------------
// Menus

void TowerAutoplayBot::InMenu() {
    if (OnMainHome()) return;
    if (OnNamedMenu()) return;
    if (PickLevel()) return;
    // The first pass through the loading screen after installation shows the welcome scene first;
    // its way on leads to the main home.
    ClickWhenUsable(Named("ContinueButton"));
}

bool TowerAutoplayBot::OnMainHome() {
    // The map panel's IndraTower card, once the panel is open.
    if (GameObject* card = ButtonBoundTo("LoadIndraTower"); Usable(card)) {
        ClickWhenUsable(card);
        return true;
    }
    // The main home's way to the map panel.
    if (GameObject* maps = ButtonBoundTo("Display"); Usable(maps)) {
        ClickWhenUsable(maps);
        return true;
    }
    return false;
}

bool TowerAutoplayBot::OnNamedMenu() {
    GameObject* selection = Named("Character selection");
    if (!selection) return false;
    menuSells_ = Named("Buy button") != nullptr;
    if (!Shown(selection)) {
        ClickWhenUsable(Named("Start button"));
        return true;
    }
    if (Time::realtimeSinceStartup < nextClick_) return true;  // the last click is being handled
    switch (shop_) {
        case Shop::Browse: {
            GameObject* right = Named("right");
            if (Usable(right) && shopGuard_ < kMostBrowses && ClickWhenUsable(right)) {
                ++shopGuard_;
                shop_ = Shop::Look;
                return true;
            }
            shop_ = Shop::Done;
            return false;
        }
        case Shop::Look: {
            if (!Shown(Named("Character lock"))) {
                shop_ = Shop::Browse;  // owned already: look further on
                return true;
            }
            const int price = NumberIn(Named("Price label"));
            const int coins = NumberIn(Named("Coins label"));
            if (price >= 0 && coins >= price && ClickWhenUsable(Named("Buy button"))) {
                shop_ = Shop::Browse;
                return true;
            }
            // Too dear: back to the archer owned, or a level press would only show the warning.
            ClickWhenUsable(Named("left"));
            shop_ = Shop::Done;
            return true;
        }
        case Shop::Done:
            break;
    }
    return false;
}

bool TowerAutoplayBot::PickLevel() {
    // The furthest level that can be pressed: "Level button N" in the tower menu, "LevelN" in
    // today's first version of it.
    GameObject* best = nullptr;
    for (int n = 1; n <= 9; ++n) {
        const std::string number = std::to_string(n);
        for (const std::string& name : {"Level button " + number, "Level" + number}) {
            GameObject* go = Named(name);
            if (go && go->GetComponent<velkor::Button>() && Usable(go)) best = go;
        }
    }
    return best && ClickWhenUsable(best);
}

// ---------------------------------------------------------------------------------------------
// A level

bool TowerAutoplayBot::CanBuyNext(const Manager& m) {
    if (!m.data) return false;
    const int next = velkor::PlayerPrefs::GetInt("selectedCharacter", 0) + 1;
    if (next < 1 || next >= static_cast<int>(m.data->characters.size())) return false;
    if (velkor::PlayerPrefs::GetInt("Character" + std::to_string(next), 0) != 0) return false;
    return velkor::PlayerPrefs::GetInt("Coins", 0) >= m.data->characters[static_cast<size_t>(next)].price;
}

void TowerAutoplayBot::InLevel(Manager& m) {
    if (m.gameEnded) {
        Stop();
        OnEndPanel(m);
        return;
    }
    if (m.killCamRunning() && !aiming_) {
        // A tap ends the kill camera: a press now, the lift on the next step.
        if (down_) {
            Lift();
        } else {
            Press({static_cast<float>(velkor::Screen::width) * 0.5f,
                   static_cast<float>(velkor::Screen::height) * 0.5f});
        }
        return;
    }
    PlayerArcher* archer = m.playerArcher ? m.playerArcher->GetComponent<PlayerArcher>() : nullptr;
    if (!archer || Time::timeScale == 0.0f) {
        Stop();
        return;
    }
    Play(m, *archer);
}

void TowerAutoplayBot::OnEndPanel(Manager& m) {
    // Only once the panel is fully in are the coins banked; a button pressed before leaves them.
    velkor::CanvasGroup* group = m.panelToFade.get();
    if (!group || group->alpha < 1.0f || m.fade) return;
    const bool victory = Shown(m.victoryPanel.get());
    GameObject* panel = victory ? m.victoryPanel.get() : m.defeatPanel.get();
    if (!panel) return;
    if (menuSells_ && CanBuyNext(m)) {
        if (ClickWhenUsable(ButtonBoundTo("home", panel))) return;
    }
    if (victory && ClickWhenUsable(ButtonBoundTo("next", panel))) return;
    if (ClickWhenUsable(ButtonBoundTo("retry", panel))) return;
    ClickWhenUsable(ButtonBoundTo("home", panel));
}

TowerShot TowerAutoplayBot::ShotNow(const PlayerArcher& archer, int frames) const {
    TowerShot shot;
    shot.launchPoint = archer.idleArrow ? archer.idleArrow->transform()->position() : archer.LaunchPoint();
    shot.launchVelocity = archer.LaunchVelocity();
    shot.aimNow = archer.zRotation;
    shot.gravity = velkor::Physics::gravity();
    shot.fixedStep = Time::fixedDeltaTime;
    // The shot leaves at the end of the frame `frames` on; its first physics step is the first fixed
    // step after that.
    const double frame =
        static_cast<double>(velkor::Runtime::HeadlessFrameTime()) * std::max(Time::timeScale, 0.0f);
    const double loosed = Time::time + frame * frames;
    double tick = Time::fixedTime + static_cast<double>(Time::fixedDeltaTime);
    while (tick <= loosed + 1e-9) tick += static_cast<double>(Time::fixedDeltaTime);
    shot.firstStep = static_cast<float>(tick - loosed);
    return shot;
}

std::optional<TowerMark> TowerAutoplayBot::MarkOf(const ::Enemy& e, Aim aim, float frameTime) {
    Transform* part = Part(e, aim == Aim::Head ? "head_end" : "chest");
    if (!part) return std::nullopt;
    TowerMark mark;
    const bool moving = !e.freeze && e.distanceToTower() > e.attackingDistance;
    mark.velocity = moving ? e.transform()->forward() * e.currentSpeed : Vector3{};
    mark.point = part->position() + mark.velocity * frameTime;
    return mark;
}

std::optional<TowerAutoplayBot::Target> TowerAutoplayBot::ChooseTarget(Manager& m,
                                                                       const PlayerArcher& archer) const {
    const TowerShot shot = ShotNow(archer, 1);
    const Vector3 ahead = Flat(shot.launchVelocity).normalized();
    const Vector3 side = Vector3::Cross(Vector3::up(), ahead).normalized();
    std::vector<::Enemy*> alive;
    for (::Enemy* e : velkor::Runtime::Current().FindObjectsOfType<::Enemy>())
        if (Alive(e)) alive.push_back(e);
    // The walker in the archer's plane that is nearest the tower, walkers that still move first.
    ::Enemy* best = nullptr;
    for (::Enemy* e : alive) {
        const Vector3 off = e->transform()->position() - shot.launchPoint;
        if (Vector3::Dot(Flat(off), ahead) <= 0.0f || std::fabs(Vector3::Dot(off, side)) > kInLane) continue;
        if (e->distanceToTower() <= e->attackingDistance || Awaited(e)) continue;
        if (!best || (best->freeze && !e->freeze) ||
            (best->freeze == e->freeze && e->distanceToTower() < best->distanceToTower()))
            best = e;
    }
    if (!best) return std::nullopt;

    Target t;
    t.enemy = best;
    const float margin = best->distanceToTower() - best->attackingDistance;
    const bool close = margin < kCloseCall;
    const bool chestFinishes = best->lives <= static_cast<float>(best->chestDamage);
    t.aim = best->freeze || (close && chestFinishes) ? Aim::Chest : Aim::Head;

    int bunch = 0;
    for (::Enemy* e : alive)
        if (e != best &&
            Vector3::Distance(e->transform()->position(), best->transform()->position()) < kBunch)
            ++bunch;
    const bool big =
        best->lives > static_cast<float>(best->headDamage) - 1.0f && best->startLives > best->chestDamage * 2;
    if (m.selectedArrow >= 0) {
        t.special = m.selectedArrow;  // chosen already: loose it
    } else if (const int fire = ReadySpecial(m, arrowTypes::Explode);
               fire >= 0 && (bunch >= 1 || (close && big))) {
        t.special = fire;
    } else if (const int frost = ReadySpecial(m, arrowTypes::Freeze);
               frost >= 0 && !best->freeze && (close || bunch >= 1)) {
        t.special = frost;
    }
    if (t.special >= 0) t.aim = Aim::Chest;  // the bigger mark: the effect does the rest
    return t;
}

bool TowerAutoplayBot::Awaited(const ::Enemy* e) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [e](const Pending& p) { return p.enemy.get() == e && p.due > Time::time; });
}

void TowerAutoplayBot::Play(Manager& m, PlayerArcher& archer) {
    std::erase_if(pending_, [](const Pending& p) { return !p.enemy || p.due <= Time::time; });
    const bool reloading =
        archer.animator && archer.animator->GetCurrentAnimatorStateInfo(0).IsName(kReloading);
    const float frameTime = velkor::Runtime::HeadlessFrameTime() * Time::timeScale;
    if (!aiming_) {
        if (down_) {
            Lift();
            return;
        }
        if (Time::time < nextShot_ || !archer.canFire || reloading || Time::timeScale != 1.0f) return;
        std::optional<Target> t = ChooseTarget(m, archer);
        if (!t) return;
        if (t->special >= 0 && m.selectedArrow != t->special) {
            // The special arrow's button first; the aim starts once it is chosen.
            const specialArrow& s = m.data->specialArrows[static_cast<size_t>(t->special)];
            if (s.button)
                if (Transform* b = s.button->transform()->Find("button")) ClickWhenUsable(b->gameObject());
            return;
        }
        // A press on the play area, clear of every button and panel.
        const float w = static_cast<float>(velkor::Screen::width);
        const float h = static_cast<float>(velkor::Screen::height);
        Vector2 at{w * 0.62f, h * 0.5f};
        for (float x : {0.62f, 0.5f, 0.38f, 0.75f}) {
            at = {w * x, h * 0.5f};
            if (!velkor::EventSystem::Current().ObjectAt(at)) break;
        }
        target_ = *t;
        markJitter_ = (Chance() * 2.0f - 1.0f) * kMarkJitter;
        aiming_ = true;
        heldFrames_ = 0;
        Press(at);
        return;
    }

    ++heldFrames_;
    if (heldFrames_ > 1 && !archer.canAim) {
        // The press was refused (the time scale changed under it): let go, it fires nothing.
        Stop();
        return;
    }
    ::Enemy* e = target_.enemy.get();
    if (!Alive(e)) {
        // Dead before the shot: the next walker in the plane, keeping the arrow chosen.
        std::optional<Target> t = ChooseTarget(m, archer);
        if (!t) {
            if (heldFrames_ > kMostHeldFrames) Stop();
            return;
        }
        target_.enemy = t->enemy;
        if (target_.special < 0) target_.aim = t->aim;
        e = target_.enemy.get();
    }
    const float limit = m.data ? static_cast<float>(m.data->maxAimRotation) : 0.0f;
    const float sensitivity = m.data && m.data->sensitivity > 0.0f ? m.data->sensitivity : 1.0f;
    // A release before the coming frame looses the arrow in it, at the aim the archer shows less the
    // creep; the finger moved now is what a release before the frame after looses.
    const float loosedNow = Creep(archer.zRotation);
    std::optional<TowerMark> markNow = MarkOf(*e, target_.aim, frameTime);
    std::optional<TowerMark> markNext = MarkOf(*e, target_.aim, frameTime * 2.0f);
    if (!markNow || !markNext) return;
    markNow->point.y += markJitter_;
    markNext->point.y += markJitter_;
    const TowerShot shotNow = ShotNow(archer, 1);
    const std::optional<float> now = TowerShotSolver::Solve(shotNow, *markNow, -limit + 1.0f, limit - 1.0f);
    const TowerShotPath path = TowerShotSolver::Fly(shotNow, loosedNow, *markNow);
    const bool ready = archer.canFire && !reloading;
    const bool onMark = now && std::fabs(*now - loosedNow) < kAimTolerance && std::fabs(path.aside) < kInLane;
    if (ready && ((onMark && heldFrames_ >= kLeastHeldFrames) || heldFrames_ > kMostHeldFrames)) {
        Lift();
        aiming_ = false;
        nextShot_ = Time::time + kBetweenShots;
        if (onMark && path.reaches)
            pending_.push_back({target_.enemy, Time::time + static_cast<double>(path.time) + kSettle});
        return;
    }
    const std::optional<float> next =
        TowerShotSolver::Solve(ShotNow(archer, 2), *markNext, -limit + 1.0f, limit - 1.0f);
    if (next) MoveTo({pressAt_.x, pressAt_.y + Uncreep(*next) * 10.0f / sensitivity});
}

}  // namespace VelkorProject

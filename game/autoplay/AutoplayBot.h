#pragma once
// A simple player for the main map, for soak runs and the autoplay figure. It reads the scene (the
// run state, where the hero, enemies and collectibles are, health, mana, which screen shows) and
// acts only through the pointer paths a player's touches take (AutoplayInput): it never calls a game
// operation itself.
//
// What it does:
//   home screen   clicks Play;
//   in a run      walks with the movement stick away from nearby enemies, walls and live traps
//                 (TrapAvoidance, stronger than any other pull) and off the landing marks of the
//                 flying machine's bombs (BombAvoidance, as strong), sideways out of the line of a
//                 thrown bolt, onto pickups, runes and relics when no enemy is close, towards the
//                 enemies when all are out of range, off a random way when stuck; taps the normal
//                 stick, now and then drags it at the nearest enemy and releases, but draws no shot
//                 with a bolt on its way or a sword fighter near; uses the triple stick on a boss
//                 and, with two triple shots to spare, when several enemies are near, the power stick
//                 only from spare mana; dives away from an enemy at arm's length, never over a trap
//                 or into a wall; uses the health item when low, the shield when crowded, the
//                 Brahmastra when swarmed;
//   a boss       see AutoplayBossTactics: it hovers at the boss's reach, steps out of its punches,
//                 hammer and charge, crosses the volley and shoots the boss while it can be hurt;
//   revive screen clicks Revive once when it is offered, then Skip;
//   an advert    lets go of everything and clicks its close button as soon as it shows;
//   score screen  clicks Retry.
//
// Controls are found by what they are, not where they sit: the four sticks by their class, the
// buttons by the operation their click is bound to (PlayClick or StartGame, Retry, SkipClick,
// ReviveClick, Resume, Dive, and Use on each item).
//
// A step in a run perceives once (what the hero sees), then chooses and acts for an item, the feet
// and the bow in turn; a click acts at once, so each choice comes after the acts before it.
//
// Every choice comes from the scene's state and the bot's own generator seeded at construction, so
// with the game's generator seeded too, a session repeats exactly.

#include <cstdint>
#include <limits>
#include <vector>

#include "game/autoplay/AutoplayBossTactics.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/BombAvoidance.h"
#include "game/autoplay/TrapAvoidance.h"
#include "game/run/GameState.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {
class GameObject;
class Joystick;
}  // namespace velkor

namespace VelkorProject {

class Collectible;
class Enemy;
class BossPortal;
class Projectile;
class Player;

class AutoplayBot {
   public:
    explicit AutoplayBot(std::uint32_t seed);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks at the scene and queues this frame's input. Call once before each frame is stepped.
    void Act();
    // Lifts every finger.
    void Stop() { input_.ReleaseAll(); }

    // The controls the bot found (empty references where the scene has none).
    struct Controls {
        velkor::Ref<velkor::Joystick> move, attack, triple, power;
        velkor::Ref<velkor::GameObject> play, retry, skip, revive, resume, dive;
        velkor::Ref<velkor::GameObject> healthItem, shieldItem, brahmastraItem;
        velkor::Ref<velkor::GameObject> adClose;  // the advert's close button
    };
    [[nodiscard]] const Controls& controls() const { return controls_; }

   private:
    struct Threat {
        velkor::Vector3 position;
        bool boss = false;
    };
    // The push away from enemies within reach (world x, z), stronger the nearer they are and twice
    // as strong for a boss.
    [[nodiscard]] static velkor::Vector2 FleeFrom(velkor::Vector3 hero, const std::vector<Threat>& enemies);

    // What the hero sees at the start of a run step.
    enum class Stance { StandDown, Paused, Play };  // no hero, dead or a boss arriving; time stopped
    struct Sight {
        Stance stance = Stance::StandDown;
        double now = 0;  // game time
        Player* hero = nullptr;
        velkor::Vector3 position;
        std::vector<Threat> threats;
        velkor::Vector3 nearest;
        float nearestDistance = std::numeric_limits<float>::max();
        bool nearestIsBoss = false;
        bool bossInRange = false;
        bool anyEnemy = false;
        int within4 = 0, within10 = 0, within12 = 0;
        float healthShare = 1.0f;
        int mana = 0;
        int tripleCost = 0, powerCost = 0;
        bool shooting = false;
        bool diving = false;
        // The nearest sword fighter (they are the ones that need the hero within arm's length).
        float nearestMeleeDistance = std::numeric_limits<float>::max();
        // A thrown bolt or missile on its way to where the hero stands, and the way off its line.
        bool incoming = false;
        velkor::Vector2 dodge;
        // The boss, when one is on the field, and what the bow aims at: the boss while it can be
        // hurt, else the nearest other enemy (the nearest enemy when there is no boss).
        AutoplayBossTactics::Sight boss;
        velkor::Vector3 aimAt;
        float aimDistance = std::numeric_limits<float>::max();
        // An open portal of the boss palace, which the hero walks into.
        bool portalOpen = false;
        velkor::Vector3 portal;
    };
    // Where the feet go: the movement stick held at `value` (or let go), and a dive wanted.
    struct Movement {
        bool hold = false;
        velkor::Vector2 value;
        bool dive = false;
    };
    // What the bow does: nothing, a step of an aimed shot under way, or a new shot.
    struct Shot {
        enum class Kind { None, DropAim, LoosenAim, FollowAim, StartAim, Tap };
        Kind kind = Kind::None;
        velkor::Joystick* stick = nullptr;
        velkor::Vector2 value;
    };

    void FindControls();
    [[nodiscard]] bool NeedsSearch() const;
    void OnHome();
    void InRun();
    [[nodiscard]] Sight Perceive();
    [[nodiscard]] const velkor::Ref<velkor::GameObject>* ChooseItem(const Sight& s) const;
    void UseItem(const velkor::Ref<velkor::GameObject>* item, const Sight& s);
    [[nodiscard]] Movement ChooseMovement(const Sight& s) const;
    // True when the hero dove: nothing else this step.
    bool Move(const Movement& m, const Sight& s);
    [[nodiscard]] Shot ChooseShot(const Sight& s);
    void Shoot(const Shot& shot, const Sight& s);
    void OnRevive();
    void OnScore();
    void ResetRun();
    // Clicks the element when it is shown and can be pressed, at most every `every` seconds of
    // real time.
    bool ClickWhenUsable(const velkor::Ref<velkor::GameObject>& element, double every);
    [[nodiscard]] float Chance();

    AutoplayInput input_;
    Controls controls_;
    int obstacleMask_ = 0;  // walls and pillars, felt for with short rays
    std::uint64_t rng_;
    std::uint64_t sceneToken_ = 0;
    bool searchNow_ = true;
    double nextSearch_ = 0;  // real time

    bool stateKnown_ = false;
    GameState state_ = GameState::Initialized;
    double stateSince_ = 0;  // real time
    double nextClick_ = 0;   // real time

    // The run under way (game times).
    bool homeKnown_ = false;
    velkor::Vector3 home_;
    // Where the hero was last seen: the palace sets him down in another area, which becomes home.
    bool lastSeenKnown_ = false;
    velkor::Vector3 lastSeen_;
    std::vector<velkor::Ref<BossPortal>> portals_;
    double nextShot_ = 0;
    double nextDive_ = 0;
    double nextItem_ = 0;
    velkor::Ref<velkor::Joystick> aiming_;  // stick being dragged for an aimed shot
    int aimFrames_ = 0;
    bool reviveTried_ = false;
    std::vector<velkor::Ref<Enemy>> enemies_;
    std::vector<velkor::Ref<Collectible>> collectibles_;
    std::vector<velkor::Ref<Projectile>> projectiles_;
    TrapAvoidance traps_;     // the live traps, scanned with the enemies
    BombAvoidance bombs_;     // the flying machine's landing marks, scanned with them
    long long nextScan_ = 0;  // frame of the next scan for enemies and collectibles
    float bossSide_ = 1.0f;   // the way the hero circles the boss
    double bossSideUntil_ = 0;
    // Last game time the boss was seen doing anything but standing off: a boss that neither comes
    // nor swings for a while (the hero pressed where it cannot reach) is walked up to.
    double bossBusyAt_ = 0;
    bool bossStalled_ = false;
    // A hero that has not got anywhere for a few seconds while nothing is hurt (stuck on a wall
    // between him and the fight, the enemies unable to reach him) sets off a random way for a while.
    velkor::Vector3 stuckFrom_;
    double stuckCheckAt_ = 0;
    int killsAtCheck_ = 0;
    velkor::Vector2 wander_;
    double wanderUntil_ = 0;
};

}  // namespace VelkorProject

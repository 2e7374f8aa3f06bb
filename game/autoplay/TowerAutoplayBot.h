#pragma once
// A simple player for the tower mode, for soak runs and the balance figures. Like the main map's bot
// it reads the scene and acts only through pointer events (presses, drags and releases on the
// screen, clicks on buttons); it never calls a game operation itself.
//
// What it does:
//   the main home   opens the map panel and picks the IndraTower card (past the welcome scene
//                   the first pass through the loading screen shows);
//   the tower menu  presses Start, browses right to the next archer and buys it when the coins
//                   reach its price (back left when they do not), then presses the highest level
//                   button that can be pressed ("Level button N"; today's menu has "Level1");
//   a level         draws on the play area and drags to the aim value that lands the arrow on the
//                   walker the archer faces: the head while there is time for another try, the chest
//                   for a walker a chest hit finishes close to the tower; picks the fire arrow for a
//                   bunch of walkers or a big one close by, the frost arrow when one gets close;
//                   taps through the kill camera;
//   an end panel    once it is fully in (the coins banked): Next after a win, Retry after a loss, or
//                   Home when the coins buy the next archer and the menu sells them.
//
// An aim is held until the shot a release would loose in the coming frame is the one the solver asks
// for, within a tenth of a degree; meanwhile each frame moves the finger to the aim solved for a
// release a frame later. The solver works from the launch the archer shows at its present aim, so each
// frame corrects the last, and a release leaves the aim a degree nearer level (the archer's aim creeps
// back when let go), so the finger holds a degree further out.
//
// Every choice comes from the scene's state and the bot's own generator (splitmix64) seeded at
// construction, so with the game's generator seeded too, a session repeats exactly. Its timers run on
// the runtime's clocks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/TowerShotSolver.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace velkor {
class GameObject;
}

class Enemy;
class Manager;
class PlayerArcher;

namespace VelkorProject {

class TowerAutoplayBot {
   public:
    explicit TowerAutoplayBot(std::uint32_t seed);
    ~TowerAutoplayBot();
    TowerAutoplayBot(const TowerAutoplayBot&) = delete;
    TowerAutoplayBot& operator=(const TowerAutoplayBot&) = delete;

    // Looks at the scene and queues this frame's input. Call once before each frame is stepped.
    void Act();
    // Lifts the finger.
    void Stop();

    // The pointer the bot draws with: a finger the tower's pointer follows (ids 0..99).
    static constexpr int kFingerId = 7;

    // What the bot wants of a walker: which point and which arrow.
    enum class Aim { Head, Chest };

   private:
    struct Target {
        velkor::Ref<::Enemy> enemy;
        Aim aim = Aim::Head;
        int special = -1;  // index in the special arrows, -1 for the normal arrow
    };

    void InLevel(Manager& m);
    void OnEndPanel(Manager& m);
    void InMenu();
    bool OnMainHome();
    bool OnNamedMenu();
    bool PickLevel();
    void Play(Manager& m, PlayerArcher& archer);
    [[nodiscard]] std::optional<Target> ChooseTarget(Manager& m, const PlayerArcher& archer) const;
    [[nodiscard]] bool Awaited(const ::Enemy* e) const;
    // The solver's view of a shot the archer would loose `frames` frames on (1: in the coming frame),
    // and of the point aimed at that far ahead.
    [[nodiscard]] TowerShot ShotNow(const PlayerArcher& archer, int frames) const;
    [[nodiscard]] static std::optional<TowerMark> MarkOf(const Enemy& e, Aim aim, float frameTime);
    // True when a next archer can be bought with the coins the save holds.
    [[nodiscard]] static bool CanBuyNext(const Manager& m);
    void Press(velkor::Vector2 at);
    void MoveTo(velkor::Vector2 at);
    void Lift();
    // Clicks the element when it is shown and can be pressed, at most every kClickEvery of real time.
    bool ClickWhenUsable(velkor::GameObject* element);
    [[nodiscard]] float Chance();
    void Reset();

    AutoplayInput input_;
    std::uint64_t rng_;
    std::uint64_t sceneToken_ = 0;
    double nextClick_ = 0;

    // The finger.
    bool down_ = false;
    velkor::Vector2 fingerAt_;
    velkor::Vector2 pressAt_;
    // The aim under way.
    bool aiming_ = false;
    Target target_;
    int heldFrames_ = 0;
    float markJitter_ = 0.0f;  // a small offset of the point aimed at, up or down
    double nextShot_ = 0;
    // Walkers an arrow is on its way to, and when it gets there: left alone until then.
    struct Pending {
        velkor::Ref<::Enemy> enemy;
        double due = 0;
    };
    std::vector<Pending> pending_;

    // The menu.
    enum class Shop { Browse, Look, Done };
    Shop shop_ = Shop::Browse;
    int shopGuard_ = 0;
    // Whether the tower menu seen last sells archers (it has a Buy button).
    bool menuSells_ = false;
};

}  // namespace VelkorProject

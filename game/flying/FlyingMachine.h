#pragma once
// The flying machine that visits the main map during a run. It cannot be hurt. Every visit it flies
// in from firstPoint, eases to the hover point secondPoint facing the hero, drops five bombs on him
// about two seconds apart, then flies straight back out to firstPoint and hides until the next
// visit. The bombs are Projectiles named "FlyingMachineProjectile": a hero they kill earns the
// GarudaKill flag (Player::UpdateHealth). Each bomb's landing spot is shown on the ground by a copy
// of bombMarker (BombMarker) and its fall is heard (releaseSound through the scene's SoundManager).
//
// The schedule: Appear comes appearTime seconds after the component is enabled (30, then 20 after
// the first visit ends, then 15 after every later one; any other value set on the object stays).
// A visit is made only in GameStart: one due on the revive or score screen is dropped and nothing is
// scheduled after it. While the hero is dead or bossEntry holds, a visit under way hovers without
// bombing; a visit that ends then schedules no further one. Enabled before any run has started (the
// home screen), the first visit is counted from the run's start, so a player who lingers in the
// menus still meets the machine.
//
// The component sits on a controller object; `machine` is the flying model (with the Animator whose
// bool "Return" is true while it flies out), hidden at creation and shown for each visit.

#include "game/common/HeroBase.h"
#include "game/run/GameState.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class BombMarker;
class Projectile;

class FlyingMachine : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FlyingMachine>& t);

    // The name every bomb's object gets, which its hits carry as the attacker.
    static constexpr const char* kBombName = "FlyingMachineProjectile";
    static constexpr int kBombsPerVisit = 5;
    static constexpr float kBombInterval = 2.0f;  // least seconds between two bombs
    static constexpr float kDropRange = 2.5f;     // bombs fall only this near the hover point
    static constexpr float kEaseRate = 2.5f;      // share of the way to the hover point per second
    static constexpr float kReturnSpeed = 15.0f;  // units a second on the way out
    static constexpr float kGoneRange = 1.0f;     // this near the entry point it vanishes

    velkor::Ref<HeroBase> player;  // the hero, set when first active
    float appearTime = 30.0f;      // seconds to the next visit
    velkor::Ref<velkor::GameObject> machine;
    velkor::Ref<Projectile> projectilePrefab;
    velkor::Ref<velkor::Transform> projectileSpawnPoint;
    float throwAngle = 30.0f;  // degrees above the horizontal
    int damage = 5;
    velkor::Ref<velkor::Transform> firstPoint;   // where every visit comes from and goes back to
    velkor::Ref<velkor::Transform> secondPoint;  // the hover point
    int attackCount = 0;                         // bombs dropped in this visit
    bool isAppeared = false;                     // a visit is under way
    float t = 0.0f;                              // seconds since the last bomb

    // The landing shadow copied for every bomb (may be empty), and the whistle of a falling bomb
    // (may be null).
    velkor::Ref<BombMarker> bombMarker;
    velkor::AudioClip* releaseSound = nullptr;

    velkor::Ref<velkor::Animator> animator;  // on machine or below it, found at creation

    // The scheduled visit: starts it in GameStart, otherwise does nothing (and schedules nothing).
    void Appear();
    // Releases one bomb at the hero's current position (and its marker and whistle). Counts as one
    // of the visit's bombs even when there is no template or spawn point to make it from.
    void DropBomb();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

   private:
    void Disappear();
    void OnGameStateChanged(GameState state);
    [[nodiscard]] static bool BossEntry();

    bool waitingForRun_ = false;  // enabled before any run: the schedule starts with the run
};

}  // namespace VelkorProject

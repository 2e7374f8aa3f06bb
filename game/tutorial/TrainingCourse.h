#pragma once
// The guided training run: six short drills, each finished by doing it, then back to the map's home
// screen. The drills, in order:
//   Move        walk moveDistance metres;
//   NormalShot  hit a training target with a normal arrow;
//   TripleShot  hit one with the fan of three;
//   PowerShot   hit one with the power arrow;
//   Dive        dive once;
//   Item        use any item (a shield is lent for the drill when the player has none).
// Each drill shows what to do and the control that does it (the stick or button, and its key); when
// it is done, "well done" holds for stepPause seconds and the next one comes. After the last, the
// completion card holds for endSeconds and the home scene opens. Skip leaves at once, from any drill.
//
// A shot is told apart by the hero's "Shoot" value while it is under way (1 normal, 2 triple,
// 3 power): a hit on a target counts for the kind of the shot seen last, within shotWindow seconds
// of it. During the shooting drills the mana is topped up whenever it cannot pay the drill's shot,
// and a target that went down is stood up again, so no drill can be left unfinishable.
//
// Lifecycle: Briefing (the run starts; the play screen comes) -> each drill in turn (Doing -> Done
// for stepPause) -> Complete (card, then the home scene) ; Skip from anywhere -> the home scene.

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Text;
}

namespace VelkorProject {

class TutorialEnemy;

enum class TrainingStep : std::int32_t {
    Briefing = 0,
    Move = 1,
    NormalShot = 2,
    TripleShot = 3,
    PowerShot = 4,
    Dive = 5,
    Item = 6,
    Complete = 7,
};

class TrainingCourse : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<TrainingCourse>& t);

    static constexpr int kDrillCount = 6;

    velkor::Ref<velkor::GameObject> promptPanel;    // the drill card, shown from the first drill on
    velkor::Ref<velkor::Text> stepText;             // "Drill 2 of 6"
    velkor::Ref<velkor::Text> promptText;           // what to do
    velkor::Ref<velkor::Text> controlText;          // the control that does it
    velkor::Ref<velkor::Text> progressText;         // how far along the drill is
    velkor::Ref<velkor::GameObject> wellDone;       // shown between two drills
    velkor::Ref<velkor::GameObject> briefingPanel;  // the opening card, while the play screen comes
    velkor::Ref<velkor::GameObject> completePanel;  // the closing card
    std::vector<velkor::Ref<TutorialEnemy>> targets;
    float moveDistance = 6.0f;  // metres of walking in the first drill
    float briefingSeconds = 2.5f;
    float stepPause = 1.2f;
    float endSeconds = 3.0f;
    float shotWindow = 1.5f;
    int homeSceneIndex = 2;  // opened at the end and by Skip

    [[nodiscard]] TrainingStep step() const { return step_; }
    // True between a drill's completion and the next drill.
    [[nodiscard]] bool stepDone() const { return done_; }
    [[nodiscard]] float walked() const { return walked_; }
    // Whether a shield was lent for the item drill and not yet used.
    [[nodiscard]] bool shieldLent() const { return lentShield_; }

    // Bound to the Skip button: leaves for the home scene now.
    void Skip();

    void Start() override;
    void Update() override;

   private:
    velkor::Routine Run();
    void Enter(TrainingStep s);
    void ShowDrill();
    // Tests the current drill; true once it is done.
    bool DrillDone();
    // The hero's "Shoot" seen this frame: remembers the kind of the shot under way.
    void WatchShots();
    void KeepTargetsUp();
    void KeepManaFor(int kind);
    [[nodiscard]] int TargetHits() const;
    [[nodiscard]] static int ItemStock();
    void ReturnLentShield();
    void LeaveForHome();

    TrainingStep step_ = TrainingStep::Briefing;
    bool done_ = false;
    bool leaving_ = false;
    float walked_ = 0.0f;
    velkor::Vector3 lastHeroPosition_;
    bool heroSeen_ = false;
    int lastShotKind_ = 0;
    double lastShotTime_ = -1.0e9;
    int hitsSeen_ = 0;
    int stockAtStart_ = 0;
    bool lentShield_ = false;
};

}  // namespace VelkorProject

VELKOR_ENUM_NAMES(VelkorProject::TrainingStep, "Briefing", "Move", "NormalShot", "TripleShot", "PowerShot",
                  "Dive", "Item", "Complete");

#pragma once
// The boss palace's own controller, beside the scene's GameManager. The run is fought in the
// courtyard as on the main map; when the run controller's boss turn comes, its boss list hands out a
// BossPortal instead of a boss. The hero who walks into it travels to the circular arena, where the
// portal's boss is created; when that boss falls he travels back to the courtyard and the map's
// title card plays.
//
// Both journeys hold GameManager's bossEntry freeze from their first step to their last, so enemies,
// traps and the hero's controls stand still while he is away; the arena boss is created only at the
// end of the way there, so it never fights a hero who cannot answer.
//
// Journey to the arena (about 5 s): puff and shrink, fade on, move to playerSpawnPoint, fade off,
// puff and grow, then the boss at bossSpawnPoint. Journey back (3 s after the boss's death, then
// about 2 s): puff and shrink, move to playerReturnPoint, puff and grow, title card. The hero's model
// ends each journey at exactly its starting x scale on all three axes.
//
// The portal frame (portalPartsRotation, portalParticles) is scene content that stays in place; its
// look follows isPortalActive at the next per-frame step, once per change.

#include <string>
#include <vector>

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace velkor {
class ParticleSystem;
class Text;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class Player;
class Rotation;

class MayaMahalGameManager : public velkor::Component, public SingleInstance<MayaMahalGameManager> {
   public:
    static void Reflect(velkor::TypeBuilder<MayaMahalGameManager>& t);

    // The palace's controller, set at creation.
    using SingleInstance<MayaMahalGameManager>::instance;

    velkor::Ref<Player> player;  // Player::instance when first active, unless set in the scene
    velkor::Ref<velkor::Transform> bossSpawnPoint;
    velkor::Ref<velkor::Transform> playerSpawnPoint;
    velkor::Ref<velkor::Transform> playerReturnPoint;
    std::vector<velkor::Ref<Rotation>> portalPartsRotation;  // enabled only while a portal is open
    velkor::Ref<velkor::GameObject> portalParticles;         // shown only while a portal is open
    bool isPortalActive = false;  // set by BossPortal, cleared when the arena boss is created
    velkor::Ref<velkor::ParticleSystem> vanishParticle;  // the puff where the hero goes and comes back
    int round = 1;                                       // every portal that opens adds 1
    velkor::Ref<velkor::Text> RoundText;                 // "Round " followed by round

    // Starts the journey to the arena for that boss template (BossPortal calls it). Ignored while
    // another journey is under way or without a template.
    void SpawnPlayerAtBossArea(velkor::GameObject* boss);
    // Starts the journey back (MayaMahalBoss starts it when the arena boss goes). Ignored while
    // another journey is under way.
    void ReturnPlayerToMainArea();

    // The text RoundText shows for a round.
    [[nodiscard]] static std::string RoundLabel(int round) { return "Round " + std::to_string(round); }
    // The portal look last applied.
    [[nodiscard]] bool get_isPortalActivated() const { return isPortalActivated; }
    // A journey is under way (from its first step to its last).
    [[nodiscard]] bool get_isTravelling() const { return travelling_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

   private:
    velkor::Routine TravelToBossRoutine(velkor::Ref<velkor::GameObject> boss);
    velkor::Routine RetunToMapRoutine();
    // The two halves of the vanishing act on the hero's model, once per frame; see the class comment.
    velkor::Routine Shrink(float scale);
    velkor::Routine Grow(float scale);

    // Sets the freeze and the travelling state; puffs where the hero stands; remembers his model's
    // x scale as the journey's `scale`.
    float BeginJourney();
    void EndJourney();
    void PuffAt(velkor::Vector3 position);
    // Places the hero at once: his agent is warped when it is on, otherwise his body is moved and
    // stopped.
    void MoveHeroTo(velkor::Vector3 position);
    [[nodiscard]] velkor::Transform* Model() const;

    bool isPortalActivated = true;  // so that the first frame hides a frame that is not open
    bool travelling_ = false;
};

}  // namespace VelkorProject

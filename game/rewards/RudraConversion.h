#pragma once
// The score screen's conversion of a finished run into Rudra and stars. Each time the screen opens
// it lights one star per play-time step passed (over 120, 300 and 480 seconds), adds the stars to
// the chest counter, credits 2 x (kills + 3 x boss kills + 5 x runes) Rudra and saves it at once;
// only then does the presentation run: the three weight labels ("X 1", "X 3", "X 5") float into
// the Rudra counter and the counter counts up from the old balance to the new one. Leaving the
// screen mid-way loses nothing.

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class RudraConversion : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<RudraConversion>& t);

    // The score screen's Rudra counter, also where the floating labels fly to.
    velkor::Ref<velkor::Text> rudraText;
    velkor::Ref<velkor::Text> killsWeightFloatingText;
    velkor::Ref<velkor::Text> bossKillsWeightFloatingText;
    velkor::Ref<velkor::Text> RuneWeightFloatingText;
    // Shows "+ " and the credited amount.
    velkor::Ref<velkor::Text> toatlRudraFloatingText;
    // Emptied when first active and stepped towards empty during the count-up.
    velkor::Ref<velkor::Image> rudraBarFill;
    float fillSpeed = 0.5f;
    // Parent of the three star buttons, first star first; a lit star is interactable.
    velkor::Ref<velkor::GameObject> starsParent;
    // Optional: ticks as the counter counts up.
    velkor::Ref<velkor::AudioSource> countSound;

    // Where the three floating labels are laid out (their anchored positions), taken at creation.
    velkor::Vector3 killTextStartPos;
    velkor::Vector3 bossKillTextStartPos;
    velkor::Vector3 runeTextStartPos;

    // "RudraCount" when the screen opened, and what this run credited.
    int initRudraCount = 0;
    int rudraEarned = 0;

    // Labels fly at this many canvas units per second.
    static constexpr float kFloatSpeed = 1600.0f;
    // The count tick sounds at most this often (seconds of real time).
    static constexpr double kTickInterval = 0.06;

    // 3 above 480 s of play, 2 above 300, 1 above 120, else 0.
    [[nodiscard]] static int StarsFor(int playSeconds);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

   private:
    void ResetFloatingTexts();
    void RateStars();
    velkor::Routine FloatRoutine();
    velkor::Routine CountUpRoutine();

    double lastTick_ = -1.0;
};

}  // namespace VelkorProject

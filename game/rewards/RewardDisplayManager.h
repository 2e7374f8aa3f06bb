#pragma once
// The reveal of a rolled chest, one step per tap: the first tap opens the chest and shows the first
// reward, each further tap shows the next, the tap after the last reward shows a summary of them
// all, and the tap after that unloads the chest scene. Taps made during a step's wait do not count.
//
// The object carrying this component is the full-screen tap area of the chest scene (its Image is
// the raycast target); the rewards were saved by ChestManager before this object was switched on.

#include "game/rewards/ChestReward.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class ChestManager;

class RewardDisplayManager : public velkor::Component,
                             public velkor::IPointerDownHandler,
                             public velkor::IPointerUpHandler {
   public:
    static void Reflect(velkor::TypeBuilder<RewardDisplayManager>& t);

    velkor::Ref<ChestManager> chestManager;
    // How many rewards are still to come.
    velkor::Ref<velkor::GameObject> countPanel;
    velkor::Ref<velkor::Text> countText;
    int rewardDisplayIndex = 0;
    // The closed chest, with an Animator that has an "open" state.
    velkor::Ref<velkor::GameObject> chestObject;
    // Holder of the reward on show (or of the summary).
    velkor::Ref<velkor::GameObject> rewardParent;
    velkor::Ref<ChestReward> rewardPrefab;
    // The summary: its first ChestReward row is filled with reward 0 and cloned for the others.
    velkor::Ref<velkor::GameObject> totalRewardPrefab;
    // Activating it plays the opening sound.
    velkor::Ref<velkor::GameObject> chestOpenSound;
    int rewardCount = 0;

    // The wait after the opening tap, twice: the chest's opening, then the first reward's entry.
    static constexpr float kOpenWait = 7.0f / 12.0f;

    void Start() override;
    void OnPointerDown(velkor::PointerEventData& eventData) override;
    void OnPointerUp(velkor::PointerEventData& eventData) override;

   private:
    velkor::Routine FirstActive();
    velkor::Routine Reveal();
    void ShowReward(int index);
    void ShowSummary();
    void RemoveRewardOnShow();

    bool tapped_ = false;
};

}  // namespace VelkorProject

#pragma once
// On the boss's dizzy state after a charge: the boss can be hurt while it reels, and leaving the state
// ends the super attack.

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class DizzyState : public velkor::StateMachineBehaviour {
   public:
    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

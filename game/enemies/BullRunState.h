#pragma once
// On the boss's charge state: "BullRun" is true from the state's start; Tackle clears it when the
// charge meets "Terrain", and the state's exit clears it in any case. It leaves "superattack" alone,
// so the charge has to be followed by a state that ends the super attack (the dizzy state).

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class BullRunState : public velkor::StateMachineBehaviour {
   public:
    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

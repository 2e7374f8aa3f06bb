#pragma once
// On the boss's hammer slam: the hammer hurts from the state's start until its shock wave, and the boss
// can be hurt for the whole state; leaving it ends the super attack.

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class HammerAttackState : public velkor::StateMachineBehaviour {
   public:
    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

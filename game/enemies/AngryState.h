#pragma once
// On the boss's angry state: "Angry" is true exactly while the state plays, which is what slows the
// game to half speed and doubles the boss's own animation (see Boss).

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class AngryState : public velkor::StateMachineBehaviour {
   public:
    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

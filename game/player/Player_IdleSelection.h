#pragma once
// Hook on the hero's idle state: every waitTime seconds spent idling, "IdleIndex" is set to a random
// 1 or 2 so that the model plays one of its idle variations; entering the state sets it back to 0.
// Registered by name for animator controller files as "Player_IdleSelection".

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class Player_IdleSelection : public velkor::StateMachineBehaviour {
   public:
    float waitTime = 4.0f;
    float t = 0.0f;

    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

}  // namespace VelkorProject

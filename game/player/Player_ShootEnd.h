#pragma once
// Hook on every shooting state of the hero's model: leaving the state ends the shot, so "Shoot"
// goes back to 0 and the next shot (and walking) may start.

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class Player_ShootEnd : public velkor::StateMachineBehaviour {
   public:
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

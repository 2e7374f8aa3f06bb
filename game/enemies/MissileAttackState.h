#pragma once
// On the boss's missile volley: the boss can be hurt for the whole state; leaving it ends the super
// attack. The volley itself runs between the clip's start and end key frames (see Missile).

#include "platform/anim/StateMachineBehaviour.h"

namespace VelkorProject {

class MissileAttackState : public velkor::StateMachineBehaviour {
   public:
    void OnStateEnter(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace VelkorProject

/*
 * Brackets the charge with one animator bool; lowering it on exit means a run cut short before
 * meeting terrain cannot leave it set.
 */
#include "game/enemies/BullRunState.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

using namespace velkor;

void BullRunState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                int /*layerIndex*/) {
    animator.SetBool("BullRun", true);
}

void BullRunState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {
    animator.SetBool("BullRun", false);
}

}  // namespace VelkorProject

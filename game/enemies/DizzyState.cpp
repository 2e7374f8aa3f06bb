/*
 * Opens the damage window on entry and shuts it on exit; Boss::Update copies "CanBeDamaged" unless
 * alwaysDamagable is set.
 */
#include "game/enemies/DizzyState.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

using namespace velkor;

void DizzyState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {
    animator.SetBool("CanBeDamaged", true);
}

void DizzyState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    // Boss::Update keeps the agent stopped while this is true, so clearing it lets the chase
    // resume.
    animator.SetBool("superattack", false);
    animator.SetBool("CanBeDamaged", false);
}

}  // namespace VelkorProject

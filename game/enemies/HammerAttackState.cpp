/*
 * Sets two animator flags on entering a state and clears them on leaving, together with
 * "superattack". Clearing "HammerAttack" here as well means that Hammer switches its volume off
 * even if the state is left before the shock-wave key frame.
 */
#include "game/enemies/HammerAttackState.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

using namespace velkor;

void HammerAttackState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                     int /*layerIndex*/) {
    animator.SetBool("HammerAttack", true);
    animator.SetBool("CanBeDamaged", true);
}

void HammerAttackState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                    int /*layerIndex*/) {
    animator.SetBool("HammerAttack", false);
    animator.SetBool("superattack", false);
    animator.SetBool("CanBeDamaged", false);
}

}  // namespace VelkorProject

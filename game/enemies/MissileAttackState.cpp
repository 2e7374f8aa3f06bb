/*
 * Sets two animator flags on entering a state and clears them on leaving, together with
 * "superattack", so "CanBeDamaged" is true only from entry to exit as far as this state is
 * concerned.
 */
#include "game/enemies/MissileAttackState.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

using namespace velkor;

void MissileAttackState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                      int /*layerIndex*/) {
    animator.SetBool("MissileAttack", true);
    animator.SetBool("CanBeDamaged", true);
}

void MissileAttackState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                     int /*layerIndex*/) {
    animator.SetBool("MissileAttack", false);
    animator.SetBool("superattack", false);
    animator.SetBool("CanBeDamaged", false);
}

}  // namespace VelkorProject

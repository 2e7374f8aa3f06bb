/*
 * Mirrors the state's entry and exit into the animator's "Angry" bool, which Boss::Update polls
 * and hands to SetAngry.
 */
#include "game/enemies/AngryState.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

using namespace velkor;

void AngryState::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {
    animator.SetBool("Angry", true);
}

void AngryState::OnStateExit(Animator& animator, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    animator.SetBool("Angry", false);
}

}  // namespace VelkorProject

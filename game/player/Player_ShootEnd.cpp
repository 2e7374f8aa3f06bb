/*
 * Clears the animator's "Shoot" integer on state exit, whichever state follows.
 */
#include "game/player/Player_ShootEnd.h"

#include "platform/anim/Animator.h"

namespace VelkorProject {

void Player_ShootEnd::OnStateExit(velkor::Animator& animator, const velkor::AnimatorStateInfo& /*stateInfo*/,
                                  int /*layerIndex*/) {
    animator.SetInteger("Shoot", 0);
}

}  // namespace VelkorProject

/*
 * Adds up the time spent in the state in t and writes "IdleIndex" whenever the sum passes
 * waitTime.
 */
#include "game/player/Player_IdleSelection.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace VelkorProject {

using namespace velkor;

void Player_IdleSelection::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                        int /*layerIndex*/) {
    t = 0.0f;
    animator.SetInteger("IdleIndex", 0);
}

void Player_IdleSelection::OnStateUpdate(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                         int /*layerIndex*/) {
    t += Time::deltaTime;
    if (t > waitTime) {
        // The upper bound is exclusive, so 3 never comes up; the same variation may be drawn twice
        // running.
        animator.SetInteger("IdleIndex", Random::Range(1, 3));
        t = 0.0f;
    }
}

}  // namespace VelkorProject

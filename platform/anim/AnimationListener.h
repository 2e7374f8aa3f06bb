#pragma once
// How a state machine or clip player calls back into the object that owns it. The owning component
// maps behaviour class names to its behaviour instances and event methods to reflected methods.

#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace velkor::anim {

class AnimationListener {
   public:
    virtual ~AnimationListener() = default;

    // Once per behaviour listed on the state, in listed order. Per visit of a state: one enter, then
    // an update on every Update while the state is current or the destination of a transition, then
    // one exit. Never an update before the enter or after the exit.
    virtual void OnStateEnter(int /*layer*/, const AnimatorStateInfo& /*state*/, const StateHook& /*hook*/) {}
    virtual void OnStateUpdate(int /*layer*/, const AnimatorStateInfo& /*state*/, const StateHook& /*hook*/) {
    }
    virtual void OnStateExit(int /*layer*/, const AnimatorStateInfo& /*state*/, const StateHook& /*hook*/) {}

    // A key-frame event crossed during the update, in time order.
    virtual void OnEvent(std::string_view /*method*/, const EventArgument& /*argument*/) {}
};

}  // namespace velkor::anim

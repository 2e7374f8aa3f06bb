#pragma once
// Delivery of key-frame events: the event's method is called by name on every component of the
// animated object whose registered type has it.

#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Value.h"

namespace velkor {

class GameObject;

// The argument as the one JSON value the method receives; null for an event without one.
[[nodiscard]] Json EventArgumentToJson(const anim::EventArgument& argument);

// Calls `method` on the components of `target` that have it: with the argument when the event has
// one and the method takes one, without it otherwise. An event nobody answers, and a call whose
// arguments do not fit, are logged once as warnings naming `sender` ("Animator") and the object.
// Components destroyed by an earlier receiver are skipped. Returns how many calls succeeded.
int SendKeyframeEvent(GameObject& target, std::string_view method, const anim::EventArgument& argument,
                      std::string_view sender);

}  // namespace velkor

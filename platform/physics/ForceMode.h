#pragma once
// How Rigidbody::AddForce and AddTorque read their value.

#include "platform/core/Value.h"

namespace velkor {

enum class ForceMode {
    Force,           // newtons, spread over the next fixed step (mass counts)
    Acceleration,    // like Force, mass ignored
    Impulse,         // newton-seconds, at once (mass counts)
    VelocityChange,  // at once, mass ignored
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");

#pragma once
// Whether a query sees trigger colliders: as Physics::queriesHitTriggers says, always, or never.

#include "platform/core/Value.h"

namespace velkor {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::QueryTriggerInteraction, "UseGlobal", "Ignore", "Collide");

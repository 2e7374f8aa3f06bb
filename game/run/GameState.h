#pragma once
// The run state of the main mode.

#include <cstdint>

#include "platform/core/Value.h"

namespace VelkorProject {

enum class GameState : std::int32_t {
    Initialized = 0,  // scene loaded, home screen; no run yet
    GameStart = 1,    // a run is being played
    Revive = 2,       // the hero is dead and the revive offer is shown
    GameOver = 3,     // the run is over and the score screen is shown
};

}  // namespace VelkorProject

VELKOR_ENUM_NAMES(VelkorProject::GameState, "Initialized", "GameStart", "Revive", "GameOver");

#pragma once
// The run state of the main mode, and the events through which the run controller (GameManager)
// and the screens (UIManager) meet: the controller raises them, the screens subscribe, and the
// controller never names a screen.
//
// Each event calls its subscribers at once, in subscription order, so a screen reacts at the very
// point of the frame where the controller raises it.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace VelkorProject {

enum class GameState : std::int32_t {
    Initialized = 0,  // scene loaded, home screen; no run yet
    GameStart = 1,    // a run is being played
    Revive = 2,       // the hero is dead and the revive offer is shown
    GameOver = 3,     // the run is over and the score screen is shown
};

// The game-over score table as the screen shows it.
struct RunScore {
    std::string playTime;  // "hh:mm:ss", "d.hh:mm:ss" from a day on
    std::string kills;
    std::string bossKills;
    std::string runes;
};

struct GameStateEvents {
    // Every change of the run state, with the new state.
    static inline velkor::Event<GameState> changed;
    // At the hero's death, before the state moves on to Revive or GameOver.
    static inline velkor::Event<const RunScore&> scoreReady;
    // true when a boss's arrival begins (the arrival view takes over), false when the play view
    // comes back.
    static inline velkor::Event<bool> bossEntry;
};

}  // namespace VelkorProject

VELKOR_ENUM_NAMES(VelkorProject::GameState, "Initialized", "GameStart", "Revive", "GameOver");

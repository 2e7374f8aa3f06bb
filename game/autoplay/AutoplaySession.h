#pragma once
// One headless autoplay session: loads the main map, steps the current runtime frame by frame at
// the game's frame rate with the bot acting before every frame, and adds up what happened over as
// many runs as fit into the game time asked for (the bot retries after every game over).
//
// The session seeds the game's generator and the bot with the same seed and clears the run state a
// process carries from scene to scene (the revive flag, the retry flag), so with a fresh runtime
// and a fresh save store two sessions with the same settings play the same game. It leaves the save
// store to the caller: velkor's --autoplay plays on an in-memory store, so the player's progress is
// never touched.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/autoplay/AutoplaySummary.h"

namespace VelkorProject {

struct AutoplaySettings {
    double seconds = 60.0;  // game time to play, over as many runs as it takes
    std::uint32_t seed = 1;
    std::string scene = "IntoTheDark";  // build-list name
    // Above 0: the bow and the abilities start at this level (UpgradeLevels::RaiseAll), on the
    // session's store, before the map opens.
    int upgrades = 0;
    // Off for a replay of a session: the recorded input plays instead of the bot (beforeFrame).
    bool botPlays = true;
};

class AutoplaySession {
   public:
    explicit AutoplaySession(AutoplaySettings settings) : settings_(std::move(settings)) {}

    // What a session needs of the engine besides a runtime: the game's types, layer names, the build
    // list and the physics settings (velkor's main does the same at start-up). False with a message
    // on broken content.
    static bool PrepareEngine(std::string* error);

    // Plays the session on the current runtime. Nothing, with a message, when the scene is not in the
    // build list or does not load. A session whose game time stops for good (paused with no way on)
    // ends after twenty times the frames the game time would have taken.
    [[nodiscard]] std::optional<AutoplaySummary> Run(std::string* error = nullptr);

    // Called before and after every frame the session steps (a replay recorder flushes after it,
    // a replay player feeds its input before it); beforeFrame runs after the bot has acted.
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;
    // Runs one frame in place of the headless step (a window shows a replayed session); false ends
    // the session (the window was closed).
    std::function<bool()> step;
    // Called after the last frame, before the bot lets go of the screen (a recorder ends there).
    std::function<void()> onEnd;

   private:
    AutoplaySettings settings_;
};

}  // namespace VelkorProject

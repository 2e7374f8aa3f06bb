#pragma once
// One headless autoplay session of the tower mode: loads the scene asked for (the tower menu,
// IndraTower, unless told otherwise), steps the current runtime frame by frame with the tower bot
// acting before every frame, and adds up what happened over every level played in the game time
// asked for (TowerAutoplaySummary).
//
// The session seeds the game's generator and the bot with the same seed, so with a fresh runtime and
// a fresh save store two sessions with the same settings play the same game. It leaves the save store
// to the caller: velkor's --autoplay plays on an in-memory store.

#include <cstdint>
#include <optional>
#include <string>

#include "game/autoplay/TowerAutoplaySummary.h"

namespace VelkorProject {

struct TowerAutoplaySettings {
    double seconds = 60.0;  // game time to play
    std::uint32_t seed = 1;
    std::string scene = "IndraTower";  // build-list name
};

class TowerAutoplaySession {
   public:
    explicit TowerAutoplaySession(TowerAutoplaySettings settings) : settings_(std::move(settings)) {}

    // Whether `--autoplay --scene NAME` means the tower mode: its menu and its levels.
    [[nodiscard]] static bool IsTowerScene(const std::string& name);

    // Plays the session on the current runtime (PrepareEngine of AutoplaySession readies the engine).
    // Nothing, with a message, when the scene is not in the build list or does not load. A session
    // whose game time stops for good ends after twenty times the frames the game time would take.
    [[nodiscard]] std::optional<TowerAutoplaySummary> Run(std::string* error = nullptr);

   private:
    TowerAutoplaySettings settings_;
};

}  // namespace VelkorProject

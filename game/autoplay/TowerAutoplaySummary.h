#pragma once
// What one tower autoplay session did, added up over every level it played. Everything but
// wallSeconds follows from the seed and the length asked for, so two sessions with the same
// settings give equal summaries.

#include <string>

#include "platform/core/Value.h"

namespace VelkorProject {

struct TowerAutoplaySummary {
    int levelsWon = 0;
    int levelsLost = 0;
    int highestLevel = 0;  // the highest level number started (IndraTower1 is 1); 0 when none was
    // Kills (the levels' death counts), and what dealt each one: the zone an arrow struck, a
    // freeze area's frost (or an arrow shattering a frozen walker) or an explosion.
    int kills = 0;
    int headKills = 0;
    int chestKills = 0;
    int legKills = 0;
    int freezeKills = 0;
    int explosionKills = 0;
    int coinsEarned = 0;       // coins the end panels banked into "Coins"
    int coinsHeld = 0;         // "Coins" at the end
    int charactersBought = 0;  // archers bought in the tower menu
    int shots = 0;             // arrows loosed, special ones included
    int freezeShots = 0;
    int explodeShots = 0;
    double gameTime = 0;   // game seconds the session ran for
    long long frames = 0;  // frames stepped
    double wallSeconds = 0;

    [[nodiscard]] velkor::Json ToJson() const;
    [[nodiscard]] std::string ToJsonLine() const { return ToJson().dump(); }
    // Equal in everything the seed decides (all but wallSeconds).
    [[nodiscard]] bool SameGame(const TowerAutoplaySummary& other) const;
};

}  // namespace VelkorProject

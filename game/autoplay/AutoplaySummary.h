#pragma once
// What one autoplay session did, added up over all its runs. Everything but wallSeconds follows from
// the seed and the length asked for, so two sessions with the same settings give equal summaries.

#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace VelkorProject {

struct AutoplaySummary {
    int kills = 0;  // enemies killed, bosses included
    int bossKills = 0;
    int runes = 0;         // runes picked up
    int relics = 0;        // relics picked up
    int deaths = 0;        // times the hero's health reached 0
    int runs = 0;          // runs started from the home screen or by a retry (a revive continues a run)
    int revives = 0;       // deaths the revive offer undid (the run went on)
    int rudraEarned = 0;   // change of the saved Rudra balance over the session
    double playTime = 0;   // game seconds spent in a run (state GameStart)
    double gameTime = 0;   // game seconds the session ran for
    long long frames = 0;  // frames stepped
    double wallSeconds = 0;

    // One row per run, in order: the game seconds it was played (revives included), what it killed,
    // the Rudra its score screen credited, and whether the session's end cut it (else it ended in a
    // game over).
    struct Run {
        double seconds = 0;
        int kills = 0;
        int bossKills = 0;
        int rudra = 0;
        bool cut = false;
        [[nodiscard]] bool operator==(const Run&) const = default;
    };
    std::vector<Run> runList;

    [[nodiscard]] velkor::Json ToJson() const;
    [[nodiscard]] std::string ToJsonLine() const { return ToJson().dump(); }
    // Equal in everything the seed decides (all but wallSeconds).
    [[nodiscard]] bool SameGame(const AutoplaySummary& other) const;
};

}  // namespace VelkorProject

#pragma once
// What a run of the game came to, printed when a scripted, windowed or replayed run ends (velkor
// --record / --replay) so two runs can be compared line for line: the frames and game time run, the
// scene it ended in, the hero's place, health and mana, the run state and counters of GameManager, the Rudra
// balance, every saved value and a digest of them (key, type and exact bits), which changes with any write
// the run kept.
//
// Everything in it follows from the start state and the input, so a replay ends with the summary
// its recording ended with.

#include <string>

#include "platform/core/Value.h"

namespace velkor {
class SaveStore;
}

namespace VelkorProject {

class RunSummary {
   public:
    [[nodiscard]] static velkor::Json Capture(const velkor::SaveStore& store);
    // Every saved value: key -> {"int": n} | {"float": x} | {"string": s} (a replay's header holds
    // the ones a run started from).
    [[nodiscard]] static velkor::Json SavedValues(const velkor::SaveStore& store);
    // FNV-1a over the saved values in key order, as 16 hex digits.
    [[nodiscard]] static std::string SaveDigest(const velkor::SaveStore& store);
};

}  // namespace VelkorProject

#pragma once
// Opening a link outside the game (a store page) with the desktop's opener program.
//
// The opener is started directly (posix_spawnp: a fixed program, the link as its one argument);
// no shell ever sees the link, so nothing in it is interpreted. Where the opener cannot be started
// the failure is logged once and nothing else happens. While spawning is off (headless runs, tests)
// a link is only recorded.
//
// Every link asked for is kept in opened() either way, oldest first, for automation and tests.

#include <string>
#include <vector>

namespace velkor {

class ExternalLink {
   public:
    // The program given the link; found on PATH.
    static inline std::string opener = "xdg-open";
    // Off unless the application turns it on (windowed runs).
    static inline bool spawnEnabled = false;

    // True when the opener was started (or, with spawning off, the link recorded). A link that is
    // empty or holds control characters is refused (logged) and not recorded.
    static bool Open(const std::string& url);

    [[nodiscard]] static const std::vector<std::string>& opened();
    static void Reset();
};

}  // namespace velkor

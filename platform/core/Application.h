#pragma once
// Process-wide facts the runtime sets at start-up and the game reads.

#include <string>

namespace velkor {

struct Application {
    // The development-build flag (--dev): absent saved keys start from the higher development values.
    static inline bool isDevelopmentBuild = false;
    // True when no window, renderer or sound device runs.
    static inline bool isHeadless = true;
    // Frames per second the loop aims at; -1 lets the platform choose (60 windowed).
    static inline int targetFrameRate = -1;
    // Where the save store lives and where the content is read from.
    static inline std::string persistentDataPath;
    static inline std::string assetsPath;
    static inline bool isFocused = true;
};

}  // namespace velkor

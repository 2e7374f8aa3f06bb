#pragma once
// Process-wide facts the runtime sets at start-up and the game reads.

#include <string>

#include "platform/core/Event.h"
#include "platform/core/InputTap.h"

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
    // Whether the window has the keyboard focus (always true headless). Change it through SetFocused.
    static inline bool isFocused = true;
    // Raised with the new value whenever isFocused changes, on the game thread between frames.
    // Subscribers remove themselves (Remove(owner)) when they go away.
    static inline Event<bool> focusChanged;

    // Sets isFocused and raises focusChanged; setting the value it already has raises nothing.
    static void SetFocused(bool focused) {
        if (focused == isFocused) return;
        if (InputTap::Listening())
            InputTap::Report(InputEvent::Of(InputEvent::Kind::Focus, 0, 0.0f, 0.0f, focused));
        isFocused = focused;
        focusChanged.Invoke(focused);
    }
};

}  // namespace velkor

#pragma once
// The frame clock. Scaled values stop while timeScale is 0; unscaled and real-time values do not.

namespace velkor {

struct Time {
    static inline float deltaTime = 0.0f;  // scaled; the fixed step inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;  // scaled game time since the runtime started
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline double fixedTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a stalled frame advances at most this much
    static inline long long frameCount = 0;
    static inline long long fixedStepCount = 0;
    static inline bool inFixedTimeStep = false;
    // Time comparisons allow this much, so a wait of N frame lengths ends after exactly N frames.
    static constexpr double kEpsilon = 1e-5;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        fixedStepCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace velkor

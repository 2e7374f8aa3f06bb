#pragma once
// Scene-wide look: fog and ambient light. Static, like the game expects; scene loads do not reset it
// (the scene's own set-up code or a script sets it).

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace velkor {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;       // exponential modes
    static inline float fogStartDistance = 0.0f;  // linear mode
    static inline float fogEndDistance = 300.0f;  // linear mode
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    // How much of a surface's colour survives `distance` units of fog (1 = clear, 0 = all fog).
    [[nodiscard]] static float FogFactor(float distance);
    static void Reset();

    static void Reflect(TypeBuilder<RenderSettings>& t);
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::FogMode, "Linear", "Exponential", "ExponentialSquared");

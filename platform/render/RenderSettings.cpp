/*
 * Works out how much of a colour is left after a stretch of fog, restores the starting look and
 * exposes the static settings by name.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace velkor {

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear:
            // There is no span to fade over, so a hard edge at the start distance replaces a
            // division by zero or by a negative width.
            if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
            // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75.
            return Mathf::Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential:
            return Mathf::Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            return Mathf::Clamp01(std::exp(-d * d));
        }
    }
    return 1.0f;
}

// These values repeat the header's initialisers, so change both together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    ambientIntensity = 1.0f;
}

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Static("fog", &fog)
        .Static("fogColor", &fogColor)
        .Static("fogMode", &fogMode)
        .Static("fogDensity", &fogDensity)
        .Static("fogStartDistance", &fogStartDistance)
        .Static("fogEndDistance", &fogEndDistance)
        .Static("ambientLight", &ambientLight)
        .Static("ambientIntensity", &ambientIntensity);
}

}  // namespace velkor

#pragma once
// A scene's own fog and ambient light. The scene-wide settings are static and outlive scene loads,
// so a map that wants its look carries one of these: when it wakes it writes every value below into
// RenderSettings, replacing whatever the previous map left there.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/render/RenderSettings.h"

namespace velkor {

class SceneLighting : public Component {
   public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;

    // Writes the values into RenderSettings (also called when the component wakes).
    void Apply() const;

    void Awake() override { Apply(); }

    static void Reflect(TypeBuilder<SceneLighting>& t);
};

}  // namespace velkor

#pragma once
// Quality presets, from "Low" (phones) to "High". A preset sets the resolution scale of the 3D view
// (the UI stays sharp), whether lights cast shadows (with the shadow map's size in texels and how far
// from the camera shadows reach), and the particle budget: the most particles a single
// ParticleSystem keeps alive (its main.maxParticles caps it further). Setting a level copies
// the preset; the individual values can then be changed on their own until the next level change.
// The level starts at "High".

#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace velkor {

struct QualityPreset {
    std::string name;
    float resolutionScale = 1.0f;
    bool shadows = true;
    int particleBudget = 1000;
    int shadowResolution = 2048;   // texels along each side of the directional light's map
    float shadowDistance = 40.0f;  // world units from the camera
};

class QualitySettings {
   public:
    [[nodiscard]] static const std::vector<QualityPreset>& presets();
    [[nodiscard]] static std::vector<std::string> names();

    // An index outside the presets is clamped into range (and logged once).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    [[nodiscard]] static int GetQualityLevel();

    [[nodiscard]] static float resolutionScale();
    static void set_resolutionScale(float scale);  // clamped to 0.25..1
    [[nodiscard]] static bool shadows();
    static void set_shadows(bool on);
    [[nodiscard]] static int particleBudget();
    static void set_particleBudget(int budget);  // at least 0
    [[nodiscard]] static int shadowResolution();
    static void set_shadowResolution(int texels);  // clamped to 0..4096; 0 draws no shadows
    [[nodiscard]] static float shadowDistance();
    static void set_shadowDistance(float distance);  // at least 1

    // Back to the starting level.
    static void Reset();

    static void Reflect(TypeBuilder<QualitySettings>& t);
};

}  // namespace velkor

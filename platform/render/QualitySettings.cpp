/*
 * Holds the quality values in force for the whole process, as a copy of one preset that can then
 * be changed value by value. SetQualityLevel replaces the entire copy, so individual overrides
 * must be made after it or they are lost. The setters change only the copy, leaving the presets
 * and the reported level as they were.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace velkor {

namespace {

constexpr int kDefaultLevel = 2;

struct Current {
    int level = kDefaultLevel;
    QualityPreset values;
};

// Created on first use, together with the preset list it copies from, so it doesn't depend on the
// initialisation order of other globals.
Current& State() {
    static Current c{kDefaultLevel, QualitySettings::presets()[kDefaultLevel]};
    return c;
}

}  // namespace

// The position in this list is the quality level, and kDefaultLevel indexes it directly:
// reordering entries changes what a level means.
const std::vector<QualityPreset>& QualitySettings::presets() {
    static const std::vector<QualityPreset> p{
        {"Low", 0.5f, false, 64, 1024, 25.0f},
        {"Medium", 0.75f, true, 256, 1024, 30.0f},
        {"High", 1.0f, true, 1000, 2048, 40.0f},
    };
    return p;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets()) out.push_back(p.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    const int last = static_cast<int>(presets().size()) - 1;
    if (index < 0 || index > last)
        Debug::LogOnce(LogLevel::Warning, "QualitySettings: level " + std::to_string(index) +
                                              " is outside 0.." + std::to_string(last));
    // An index out of range is still applied, as the nearest level: 7 selects 2 (High) and -1
    // selects 0 (Low).
    const int i = std::clamp(index, 0, last);
    State().level = i;
    State().values = presets()[static_cast<size_t>(i)];
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

float QualitySettings::resolutionScale() {
    return State().values.resolutionScale;
}
void QualitySettings::set_resolutionScale(float scale) {
    State().values.resolutionScale = std::clamp(scale, 0.25f, 1.0f);
}
bool QualitySettings::shadows() {
    return State().values.shadows;
}
void QualitySettings::set_shadows(bool on) {
    State().values.shadows = on;
}
int QualitySettings::particleBudget() {
    return State().values.particleBudget;
}
// A negative budget becomes 0, which makes the particle cap 0 as well, since the cap is the
// smaller of maxParticles and this value.
void QualitySettings::set_particleBudget(int budget) {
    State().values.particleBudget = std::max(budget, 0);
}

int QualitySettings::shadowResolution() {
    return State().values.shadowResolution;
}
void QualitySettings::set_shadowResolution(int texels) {
    State().values.shadowResolution = std::clamp(texels, 0, 4096);
}
float QualitySettings::shadowDistance() {
    return State().values.shadowDistance;
}
void QualitySettings::set_shadowDistance(float distance) {
    State().values.shadowDistance = std::max(distance, 1.0f);
}

// Also drops every individual override, since the whole preset is copied again.
void QualitySettings::Reset() {
    SetQualityLevel(kDefaultLevel);
}

// SetQualityLevel is wrapped in a one-argument function because a function pointer doesn't carry
// default arguments.
void QualitySettings::Reflect(TypeBuilder<QualitySettings>& t) {
    t.StaticProperty("names", &QualitySettings::names)
        .StaticProperty("resolutionScale", &QualitySettings::resolutionScale,
                        &QualitySettings::set_resolutionScale)
        .StaticProperty("shadows", &QualitySettings::shadows, &QualitySettings::set_shadows)
        .StaticProperty("particleBudget", &QualitySettings::particleBudget,
                        &QualitySettings::set_particleBudget)
        .StaticProperty("shadowResolution", &QualitySettings::shadowResolution,
                        &QualitySettings::set_shadowResolution)
        .StaticProperty("shadowDistance", &QualitySettings::shadowDistance,
                        &QualitySettings::set_shadowDistance)
        .StaticMethod("SetQualityLevel",
                      static_cast<void (*)(int)>([](int i) { QualitySettings::SetQualityLevel(i); }))
        .StaticMethod("GetQualityLevel", &QualitySettings::GetQualityLevel);
}

}  // namespace velkor

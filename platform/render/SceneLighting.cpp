/*
 * Copies one component's fog and ambient values into the static RenderSettings and exposes the
 * same fields by name through reflection. Apply overwrites those settings without saving the old
 * ones, so when several components apply, the last one wins.
 */
#include "platform/render/SceneLighting.h"

namespace velkor {

// A new field needs a line here to reach RenderSettings, and one in Reflect to be found by name.
void SceneLighting::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
}

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    t.Field("fog", &SceneLighting::fog)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogMode", &SceneLighting::fogMode)
        .Field("fogDensity", &SceneLighting::fogDensity)
        .Field("fogStartDistance", &SceneLighting::fogStartDistance)
        .Field("fogEndDistance", &SceneLighting::fogEndDistance)
        .Field("ambientLight", &SceneLighting::ambientLight)
        .Field("ambientIntensity", &SceneLighting::ambientIntensity)
        .Method("Apply", &SceneLighting::Apply);
}

}  // namespace velkor

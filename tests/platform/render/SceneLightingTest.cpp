// A map's lighting component replaces the scene-wide fog and ambient light when it wakes.

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"

using namespace velkor;

namespace {

TEST(SceneLighting, ALoadedSceneSetsItsFogAndAmbientOverWhatWasThere) {
    Runtime rt;
    RegisterRenderTypes();
    RenderSettings::Reset();
    RenderSettings::fog = false;
    RenderSettings::fogDensity = 0.5f;
    SceneLoader::LoadTextInto(R"({ "objects": [ { "name": "Air", "components": [ {
        "type": "SceneLighting", "fog": true, "fogColor": [0.1, 0.2, 0.3, 1], "fogMode": "Linear",
        "fogDensity": 0.02, "fogStartDistance": 5, "fogEndDistance": 60,
        "ambientLight": [0.4, 0.5, 0.6, 1], "ambientIntensity": 0.7 } ] } ] })",
                              "test", rt.ActiveScene());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 60.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.g, 0.2f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.b, 0.6f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.7f);
    // The settings are static and outlive rt, so the loaded fog would otherwise carry over into
    // later tests of the same process.
    RenderSettings::Reset();
}

}  // namespace

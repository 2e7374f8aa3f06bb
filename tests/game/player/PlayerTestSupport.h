#pragma once
// Pieces shared by the hero and bow tests: a runtime with the game's types, frame stepping at the
// game's 30 frames per second, and targets that record the hits they take. The hit recorder and the
// hero's small assets are the shared ones of tests/support.

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "tests/support/HeroScene.h"
#include "tests/support/HitRecorder.h"
#include "tests/support/ProcessStateScope.h"

namespace VelkorProject::playertest {

using testsupport::HeroController;
using testsupport::HighlightLibrary;
using testsupport::Hit;
using testsupport::HitRecorder;
using testsupport::kHeroController;

class GameFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        velkor::RegisterPhysicsTypes();
        velkor::RegisterAnimTypes();
        RegisterGameTypes();
        velkor::Application::targetFrameRate = 30;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 30.0f))); }

    // A static box collider with a hit recorder, on `layer`.
    HitRecorder* Target(const char* name, velkor::Vector3 position, velkor::Vector3 size = {1, 1, 1},
                        int layer = 0) {
        velkor::GameObject* go = velkor::GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<velkor::BoxCollider>()->size = size;
        return go->AddComponent<HitRecorder>();
    }

    // First, so it outlives the runtime: prefs, log, frame rate and time scale come back after it.
    velkor::testing::ProcessStateScope state;
    velkor::Runtime rt;
};

}  // namespace VelkorProject::playertest

#pragma once
// Pieces shared by the hero and bow tests: a runtime with the game's types, a component that
// records the hits it takes, frame stepping at the game's 30 frames per second, and small assets
// (an animator with "Dead" and "Revive", a one-clip highlight library) built in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/player/IDamageable.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimatorControllerAsset.h"
#include "platform/anim/ClipLibraryAsset.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/store/PlayerPrefs.h"

namespace VelkorProject::playertest {

struct Hit {
    int damage;
    velkor::Vector3 point;
    velkor::Vector3 direction;
    std::string attacker;
    long long frame;
};

// Something that can be hit, writing down every hit.
class HitRecorder : public velkor::Component, public IDamageable {
   public:
    std::vector<Hit> hits;
    void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                 std::string attacker) override {
        hits.push_back({damage, hitPoint, hitDirection, std::move(attacker), velkor::Time::frameCount});
    }
};

inline const char* kHeroController = R"({
  "parameters": [{"name": "Dead", "type": "trigger"}, {"name": "Revive", "type": "trigger"}],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true},
       "transitions": [{"destination": "Dead", "duration": 0,
                        "conditions": [{"parameter": "Dead", "mode": "If"}]}]},
      {"name": "Dead", "clip": {"length": 1},
       "transitions": [{"destination": "Idle", "duration": 0,
                        "conditions": [{"parameter": "Revive", "mode": "If"}]}]}
    ]
  }]
})";

inline velkor::AnimatorControllerAsset HeroController() {
    auto parsed = velkor::anim::AnimationLoader::ParseController(kHeroController, "hero.json");
    EXPECT_TRUE(parsed.ok()) << parsed.Message();
    return velkor::AnimatorControllerAsset::FromController(parsed.controller, "hero.json");
}

inline velkor::ClipLibraryAsset HighlightLibrary() {
    auto parsed = velkor::anim::AnimationLoader::ParseClipLibrary(
        R"({"clips": {"Highlight": {"length": 0.5}}, "defaultClip": "Highlight"})", "highlight.json");
    EXPECT_TRUE(parsed.ok()) << parsed.Message();
    return velkor::ClipLibraryAsset::FromLibrary(parsed.library, "highlight.json");
}

class GameFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        velkor::PlayerPrefs::Install(nullptr);
        velkor::PlayerPrefs::ResetMemoryStore();
        velkor::RegisterPhysicsTypes();
        velkor::RegisterAnimTypes();
        RegisterGameTypes();
        velkor::Debug::SetEcho(false);
        velkor::Application::targetFrameRate = 30;
    }
    void TearDown() override {
        velkor::Application::targetFrameRate = -1;
        velkor::Debug::SetEcho(true);
        velkor::PlayerPrefs::ResetMemoryStore();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }

    // A static box collider with a hit recorder, on `layer`.
    HitRecorder* Target(const char* name, velkor::Vector3 position, velkor::Vector3 size = {1, 1, 1},
                        int layer = 0) {
        velkor::GameObject* go = velkor::GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<velkor::BoxCollider>()->size = size;
        return go->AddComponent<HitRecorder>();
    }

    velkor::Runtime rt;
};

}  // namespace VelkorProject::playertest

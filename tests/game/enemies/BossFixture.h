#pragma once
// The shipped boss (prefabs/boss) in a tiny arena: a floor on the "Ground" layer, a hero that can be
// hit (on the "Player" layer, with a body the boss's weapons and punches find) and, on request, a
// run controller. The boss's timings are those of animators/boss (docs/boss.md).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/common/HUD.h"
#include "game/enemies/Boss.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/AssetCache.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"
#include "tests/support/RigidBodies.h"

namespace VelkorProject::test {

using namespace velkor;

class BossScene : public ::testing::Test {
   protected:
    static constexpr int kFps = 30;
    static constexpr float kEntrySeconds = 3.5f;

    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        RegisterGameTypes();
        RegisterNavTypes();
        RegisterAnimTypes();
        RegisterPhysicsTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        state.Seed(5);
        Application::targetFrameRate = kFps;
        state.Set(GameManager::enemyDeathCount, 0);
        state.Set(GameManager::bossDeathCount, 0);
        state.Set(GameManager::isAlreadyRevived, false);
    }
    void TearDown() override {
        Time::timeScale = 1.0f;
        AssetDatabase::SetRoot("assets");
    }

    void Floor(Vector3 size = {60, 1, 60}) {
        GameObject* floor = GameObject::Create("Floor");
        floor->set_layer(LayerMask::NameToLayer("Ground"));
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = size;
    }

    // A hero with a body: the punches' rays and the weapons' trigger volumes find him.
    Player* Hero(Vector3 at) {
        Player* hero = testsupport::MakeHero(at);
        GameObject* go = hero->gameObject();
        go->set_layer(LayerMask::NameToLayer("Player"));
        velkor::testing::AddBody(go, velkor::testing::Kinematic());
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        return hero;
    }

    // A copy of the shipped boss at `at`, facing +z.
    Boss* MakeBoss(Vector3 at = {}) {
        GameObject* templ = SceneLoader::LoadPrefab("prefabs/boss");
        EXPECT_NE(templ, nullptr);
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ, at, Quaternion::identity());
        return go ? go->GetComponent<Boss>() : nullptr;
    }

    // Runs until the boss has left its entry (landed and roared).
    void PastEntry() { Seconds(kEntrySeconds + 0.3f); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFps))); }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

}  // namespace VelkorProject::test

#pragma once
// Small scenes for the enemy tests: a run controller with drop and replacement templates, a hero,
// enemies with a model (animator + EnemyAnimationEvents) and a health bar, and a walkable floor.
// The hero, the bodies and the restored process state are the shared ones of tests/support.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/common/HUD.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"
#include "tests/support/RigidBodies.h"

namespace VelkorProject::test {

using namespace velkor;

// Idle -> Walk while "walking"; any of them -> Attack on "attack"; Attack (0.5 s) calls AttackEvent
// at its middle and returns to Idle at its end.
inline const char* kEnemyController = R"({
  "parameters": [ {"name": "walking", "type": "bool"}, {"name": "attack", "type": "trigger"} ],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}, "transitions": [
        {"destination": "Attack", "conditions": [{"parameter": "attack", "mode": "If"}]},
        {"destination": "Walk", "conditions": [{"parameter": "walking", "mode": "If"}]}]},
      {"name": "Walk", "clip": {"length": 1, "loop": true}, "transitions": [
        {"destination": "Attack", "conditions": [{"parameter": "attack", "mode": "If"}]},
        {"destination": "Idle", "conditions": [{"parameter": "walking", "mode": "IfNot"}]}]},
      {"name": "Attack", "clip": {"length": 0.5, "events": [{"normalizedTime": 0.5, "method": "AttackEvent"}]},
       "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1}]}
    ]
  }]
})";

class EnemyScene : public ::testing::Test {
   protected:
    static constexpr int kFps = 30;

    void SetUp() override {
        RegisterGameTypes();
        RegisterNavTypes();
        RegisterAnimTypes();
        RegisterPhysicsTypes();
        state.Seed(11);
        Application::targetFrameRate = kFps;
        state.Set(GameManager::enemyDeathCount, 0);
        state.Set(GameManager::bossDeathCount, 0);
        state.Set(GameManager::isAlreadyRevived, false);
        auto parsed = anim::AnimationLoader::ParseController(kEnemyController, "enemy-test.json");
        ASSERT_TRUE(parsed.ok()) << parsed.Message();
        controller = AnimatorControllerAsset::FromController(parsed.controller, "animators/enemy-test");
    }

    // A run controller with a pickup, a Rudra drop and a replacement template, and one spawn point.
    GameManager* Manager() {
        GameObject* holder = GameObject::Create("GameManager");
        holder->SetActive(false);
        auto* m = holder->AddComponent<GameManager>();
        GameObject* point = GameObject::Create("Point");
        point->transform()->SetParent(holder->transform(), false);
        point->transform()->set_localPosition({20, 0, 20});
        m->pickupPrefabs = {Ref<GameObject>(Template("Pickup"))};
        m->rudraDrop = Template("Rudra");
        GameObject* grunt = Template("Grunt");
        grunt->AddComponent<Enemy>();
        m->enemyPrefabs = {Ref<GameObject>(grunt)};
        m->maxSpawnedEnemy = 1;
        holder->SetActive(true);
        Application::targetFrameRate = kFps;
        return m;
    }
    GameObject* Template(const std::string& name) {
        GameObject* t = rt.CreateDetached(name);
        rt.MakeTemplate(t, "test/" + name);
        return t;
    }

    static Player* Hero(Vector3 at) { return testsupport::MakeHero(at); }

    // An enemy of type E at `at` (inactive until its parts are in place): a model child with the
    // animator and EnemyAnimationEvents, a canvas child holding the health bar, and on request a
    // NavMeshAgent and a floating Rigidbody.
    template <typename E>
    E* MakeEnemy(Vector3 at, bool withAgent = false, bool withBody = false,
                 const std::string& name = "Enemy") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->set_position(at);
        if (withAgent) {
            auto* agent = go->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 2.0f;
        }
        if (withBody) {
            velkor::testing::AddBody(go, velkor::testing::Floating(2.0f));
            go->AddComponent<SphereCollider>();
        }
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        model->AddComponent<Animator>()->controller = controller;
        model->AddComponent<EnemyAnimationEvents>();
        GameObject* canvas = GameObject::Create("HUDCanvas");
        canvas->transform()->SetParent(go->transform(), false);
        canvas->transform()->set_localPosition({0, 2, 0});
        GameObject* bar = GameObject::Create("HUD");
        bar->transform()->SetParent(canvas->transform(), false);
        auto* hud = bar->AddComponent<HUD>();
        hud->healthSlider = bar->AddComponent<Slider>();
        E* e = go->AddComponent<E>();
        e->hUD = hud;
        go->SetActive(true);
        return e;
    }

    // A floor whose top is y = 0 over 40 x 40 around the origin, and its navmesh.
    void Floor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<NavMeshBox>()->size = {40, 1, 40};
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    }

    [[nodiscard]] static float Bar(const Enemy* e) { return e->hUD->healthSlider->value(); }
    // Live objects of that name (a delayed removal still counts until it happens).
    [[nodiscard]] static int Count(const std::string& name) {
        int n = 0;
        for (GameObject* go : Runtime::Current().AllObjects(false)) n += go->name() == name ? 1 : 0;
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFps))); }

    // First, so it outlives the runtime: prefs, log, frame rate, seed and run counters come back.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    AnimatorControllerAsset controller;
};

}  // namespace VelkorProject::test

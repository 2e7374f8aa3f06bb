#pragma once
// Small scenes for the trap tests: a run controller in a chosen state, the hero (a Player on a
// kinematic body, so pushes leave him where the test put him), a stand-in body that records its hits,
// and the devices built in code with their templates.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/Projectile.h"
#include "game/player/Arrow.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeroScene.h"
#include "tests/support/HitRecorder.h"
#include "tests/support/ProcessStateScope.h"
#include "tests/support/RigidBodies.h"

namespace VelkorProject::test {

using namespace velkor;

class TrapScene : public ::testing::Test {
   public:
    // Four frames a second: every frame is exactly 0.25 s, so timers add up without rounding.
    static constexpr int kFps = 4;

   protected:
    void SetUp() override {
        RegisterGameTypes();
        RegisterAnimTypes();
        RegisterPhysicsTypes();
        state.Seed(5);
        state.Set(GameManager::enemyDeathCount, 0);
        state.Set(GameManager::isAlreadyRevived, false);
        Application::targetFrameRate = kFps;
    }

   public:
    // A run controller in `gameState` (its creation sets the frame rate to 30; the fixture's is put
    // back).
    GameManager* Manager(GameState gameState = GameState::GameStart) {
        auto* m = GameObject::Create("GameManager")->AddComponent<GameManager>();
        m->_gameState = gameState;
        Application::targetFrameRate = kFps;
        return m;
    }

    // Builders, open to the tables of cases.
    // The hero at `at`, with a body and a collider so trigger volumes feel him.
    static Player* Hero(Vector3 at, int health = 100) {
        Player* hero = testsupport::MakeHero(at);
        hero->maxHealth = hero->health = health;
        velkor::testing::AddBody(hero->gameObject(), velkor::testing::Kinematic());
        auto* c = hero->gameObject()->AddComponent<CapsuleCollider>();
        c->center = {0, 1, 0};
        c->radius = 0.4f;
        c->height = 2.0f;
        return hero;
    }

    // A body that writes down its hits; tagged "Player" when asked, on a kinematic body.
    static testsupport::HitRecorder* Body(Vector3 at, bool tagged, const std::string& name = "Body") {
        GameObject* go = GameObject::Create(name);
        if (tagged) go->set_tag("Player");
        go->transform()->set_position(at);
        velkor::testing::AddBody(go, velkor::testing::Kinematic());
        go->AddComponent<BoxCollider>()->size = {0.8f, 2.0f, 0.8f};
        return go->AddComponent<testsupport::HitRecorder>();
    }

    // A trigger box of 2 x 2 x 2 centred at `at`, carrying trap T.
    template <typename T>
    T* Volume(Vector3 at) {
        GameObject* go = GameObject::Create("Trap");
        go->transform()->set_position(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {2, 2, 2};
        return go->AddComponent<T>();
    }

    GameObject* Template(const std::string& name) {
        GameObject* t = rt.CreateDetached(name);
        rt.MakeTemplate(t, "test/" + name);
        return t;
    }
    // A slow arrow (1 unit a second, long-lived) that hits only what is on layer 31.
    Arrow* ArrowTemplate() {
        GameObject* t = Template("Bolt");
        auto* a = t->AddComponent<Arrow>();
        a->collisionMask.value = 1 << 31;
        return a;
    }
    // A ball that falls under no gravity and hits nothing.
    Projectile* BallTemplate() {
        GameObject* t = Template("Ball");
        velkor::testing::AddBody(t, velkor::testing::Floating());
        auto* c = t->AddComponent<SphereCollider>();
        c->isTrigger = true;
        auto* p = t->AddComponent<Projectile>();
        p->collisionMask.value = 1 << 31;
        return p;
    }

    // Live objects of that name (a delayed removal still counts until it happens).
    [[nodiscard]] static int Count(const std::string& name) {
        int n = 0;
        for (GameObject* go : Runtime::Current().AllObjects(false)) n += go->name() == name ? 1 : 0;
        return n;
    }

   protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFps))); }

    // First, so it outlives the runtime: prefs, log, frame rate, time scale, seed and counters.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

}  // namespace VelkorProject::test

#pragma once
// A headless runtime with the navigation types registered, and builders for small levels made of
// NavMeshBox objects.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "tests/support/ProcessStateScope.h"

namespace velkor::nav::test {

inline float Flat(Vector3 v) {
    return std::hypot(v.x, v.z);
}

// Inside the footprint of the wall of BuildWallLevel (grown by `margin`).
inline bool InWallFootprint(Vector3 p, float margin) {
    return std::fabs(p.x) < 1.0f + margin && std::fabs(p.z) < 8.0f + margin;
}

class NavScene : public ::testing::Test {
   protected:
    static constexpr int kFps = 30;

    void SetUp() override {
        RegisterNavTypes();
        Application::targetFrameRate = kFps;
    }

    GameObject* Box(const std::string& name, Vector3 center, Vector3 size, Scene* scene = nullptr) {
        GameObject* go = Runtime::Current().CreateGameObject(name, scene);
        go->transform()->set_position(center);
        go->AddComponent<NavMeshBox>()->size = size;
        return go;
    }
    // A floor whose top is at y = 0 over [x0, x1] x [z0, z1].
    GameObject* Floor(float x0, float z0, float x1, float z1, Scene* scene = nullptr) {
        return Box("Floor", {(x0 + x1) / 2, -0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0}, scene);
    }
    NavMeshSurface* Surface(Scene* scene = nullptr) {
        return Runtime::Current().CreateGameObject("Navigation", scene)->AddComponent<NavMeshSurface>();
    }
    NavMeshAgent* Agent(Vector3 at, Scene* scene = nullptr, const std::string& name = "Agent") {
        GameObject* go = Runtime::Current().CreateGameObject(name, scene);
        go->transform()->set_position(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // A 40x40 floor centred on the origin split by a wall from x = -1 to 1, z = -8 to 8, 3 high.
    NavMeshSurface* BuildWallLevel(Scene* scene = nullptr) {
        Floor(-20, -20, 20, 20, scene);
        Box("Wall", {0, 1.5f, 0}, {2, 3, 16}, scene);
        return Surface(scene);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Current().StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFps))); }
    // Steps until `done` holds, at most `seconds`; whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
            Runtime::Current().StepHeadless();
            if (done()) return true;
        }
        return false;
    }

    nav::NavCrowd* CrowdOf(Scene* scene = nullptr) {
        return NavigationSystem::Get().CrowdOf(scene ? scene : Runtime::Current().ActiveScene());
    }

    // First, so it outlives the runtime: the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    // The fixture's runtime; the helpers work on the current one (a test may make its own).
    Runtime rt;
};

}  // namespace velkor::nav::test

// One headless frame (target 30 fps) of a 40 x 40 floor with N capsule enemies walking on it and 2N
// small trigger arrows flying through them at 35 units per second, all through the physics components:
// kinematic rigidbodies moved by their transforms, triggers dispatched to a counting component.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchMain.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace velkor;

namespace {

bool smoke = false;
constexpr float kHalfFloor = 20.0f;

// A small deterministic generator, so every run places the crowd the same way.
struct Lcg {
    uint32_t state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Moves its object along a horizontal heading, turning back at the floor's edge.
class Walker : public Component {
   public:
    Vector3 heading{};
    float speed = 0.0f;
    void Update() override {
        Vector3 p = transform()->position() + heading * (speed * Time::deltaTime);
        if (std::fabs(p.x) > kHalfFloor - 1.0f) heading.x = -heading.x;
        if (std::fabs(p.z) > kHalfFloor - 1.0f) heading.z = -heading.z;
        transform()->set_position(p);
    }
};

// Counts the triggers its arrow passes through.
class HitCounter : public Component {
   public:
    static inline long long hits = 0;
    void OnTriggerEnter(Collider*) override { ++hits; }
};

void PhysicsCrowd(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Application::targetFrameRate = 30;
    {
        Runtime rt;
        RegisterPhysicsTypes();
        Lcg rng;

        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {2 * kHalfFloor, 1, 2 * kHalfFloor};

        for (int i = 0; i < enemies; ++i) {
            GameObject* e = GameObject::Create("Enemy");
            e->transform()->set_position({rng.Range(-18, 18), 0.9f, rng.Range(-18, 18)});
            auto* capsule = e->AddComponent<CapsuleCollider>();
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            e->AddComponent<Rigidbody>()->isKinematic = true;
            auto* w = e->AddComponent<Walker>();
            const float a = rng.Range(0, 6.2831853f);
            w->heading = {std::cos(a), 0, std::sin(a)};
            w->speed = 3.5f;
        }
        for (int i = 0; i < 2 * enemies; ++i) {
            GameObject* arrow = GameObject::Create("Arrow");
            arrow->transform()->set_position({rng.Range(-18, 18), 1.0f, rng.Range(-18, 18)});
            const float a = rng.Range(0, 6.2831853f);
            const Vector3 heading{std::cos(a), 0, std::sin(a)};
            arrow->transform()->set_rotation(Quaternion::LookRotation(heading));
            auto* box = arrow->AddComponent<BoxCollider>();
            box->size = {0.05f, 0.05f, 0.6f};
            box->isTrigger = true;
            arrow->AddComponent<Rigidbody>()->isKinematic = true;
            auto* w = arrow->AddComponent<Walker>();
            w->heading = heading;
            w->speed = 35.0f;
            arrow->AddComponent<HitCounter>();
        }

        for (int i = 0; i < 30; ++i) rt.StepHeadless();  // warm-up: every body built, every Start run
        HitCounter::hits = 0;
        long long frames = 0;
        for (auto _ : state) {
            rt.StepHeadless();
            ++frames;
        }
        state.counters["enemies"] = enemies;
        state.counters["arrows"] = 2 * enemies;
        state.counters["bodies"] = static_cast<double>(PhysicsSystem::Get().BodyCount());
        state.counters["trigger_enters_per_frame"] =
            frames > 0 ? static_cast<double>(HitCounter::hits) / static_cast<double>(frames) : 0.0;
    }
    Application::targetFrameRate = -1;
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        auto* b = benchmark::RegisterBenchmark("physics_crowd/enemies", PhysicsCrowd)
                      ->Unit(benchmark::kMillisecond);
        if (smoke) {
            b->Arg(3)->Iterations(3);
        } else {
            b->Arg(10)->Arg(500);
        }
    });
}

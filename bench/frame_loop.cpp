// One headless frame of the runtime with many objects carrying a few components each: the cost of
// the frame order itself (hooks, routines, fixed steps) without physics, navigation or drawing.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchMain.h"
#include "platform/core/Application.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace velkor;

namespace {

// Measures the runtime's bare frame cost by filling a scene with small scripts and timing one
// headless step per iteration. The scripts cover the per-frame hooks, the fixed step and a waiting
// coroutine, with little work in each, so the time is mostly dispatch. Objects are built and
// warmed up outside the timed loop, and the object count comes from the registered argument.
bool smoke = false;

class Spinner : public Component {
   public:
    float speed = 90.0f;
    void Update() override { transform()->Rotate({0.0f, speed * Time::deltaTime, 0.0f}); }
};

class Bobber : public Component {
   public:
    float phase = 0.0f;
    void LateUpdate() override {
        // The height follows the summed frame time, reaching 0.2 after two seconds; x and z keep
        // their values.
        phase += Time::deltaTime;
        Vector3 p = transform()->localPosition();
        p.y = 0.1f * phase;
        transform()->set_localPosition(p);
    }
};

class Ticker : public Component {
   public:
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Start() override { StartCoroutine(Pulse()); }
    // Never returns: it shares the counter with the fixed step and adds one after each half-second
    // wait, so a suspended routine stays pending for the whole run.
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            ++ticks;
        }
    }
};

void FrameLoop(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Application::targetFrameRate = 30;
    Runtime rt;
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("Object");
        go->transform()->set_position({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        go->AddComponent<Spinner>();
        go->AddComponent<Bobber>();
        go->AddComponent<Ticker>();
        // One object in four gets a child, so 1000 objects make 1250 in all and 3250 added
        // scripts.
        if (i % 4 == 0) {
            GameObject* child = GameObject::Create("Child");
            child->transform()->SetParent(go->transform(), false);
            child->AddComponent<Spinner>();
        }
    }
    for (int i = 0; i < 30; ++i) rt.StepHeadless();  // warm-up: every Start has run
    for (auto _ : state) rt.StepHeadless();
    state.counters["objects"] = objects;
    // The rate is global and would outlast this run's Runtime.
    Application::targetFrameRate = -1;
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        auto* b =
            benchmark::RegisterBenchmark("frame_loop/objects", FrameLoop)->Unit(benchmark::kMicrosecond);
        if (smoke) {
            b->Arg(10)->Iterations(3);
        } else {
            b->Arg(1000);
        }
    });
}

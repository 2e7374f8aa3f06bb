// Automation scripts: the input runs line by line against a tiny scene (a canvas with a button and
// a stick, a falling box, a component with fields and methods) in a fresh headless runtime. Waits
// are real in scripts (`frames`, `seconds`, `until`), so each run gets a budget of frames; a script
// that asks for more is cut off, which is not a fault.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/automation/InputCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Application.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTypes.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kFrameBudget = 300;

class Gauge : public velkor::Component {
   public:
    static inline int made = 0;
    int level = 3;
    float rate = 0.5f;
    std::string label = "gauge";
    velkor::Vector3 offset{1, 2, 3};
    velkor::Ref<velkor::GameObject> buddy;

    static void Reflect(velkor::TypeBuilder<Gauge>& t) {
        t.Field("level", &Gauge::level)
            .Field("rate", &Gauge::rate)
            .Field("label", &Gauge::label)
            .Field("offset", &Gauge::offset)
            .Field("buddy", &Gauge::buddy)
            .Static("made", &Gauge::made)
            .StaticMethod("Half", &Gauge::Half)
            .Method("Raise", &Gauge::Raise)
            .Method("Bump", &Gauge::Bump);
    }
    // Saturating, so that only the engine can overflow.
    static int Half(int v) { return v / 2; }
    int Raise(int by) {
        level = static_cast<int>(std::clamp<long long>(static_cast<long long>(level) + by, INT_MIN, INT_MAX));
        return level;
    }
    void Bump() { Raise(1); }
    void Awake() override { ++made; }
};

constexpr const char* kTinyScene = R"({ "objects": [
    { "name": "Gauge", "components": [ { "type": "Gauge", "buddy": "/Box" } ] },
    { "name": "Box", "position": [0, 3, 0], "components": [
        { "type": "BoxCollider" }, { "type": "Rigidbody" } ] },
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "/Gauge:Gauge", "method": "Bump" } ] } ] },
      { "name": "Stick", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 600] },
          { "type": "Image" },
          { "type": "FloatingJoystick", "background": "/Canvas/Stick/Base:RectTransform",
            "handle": "/Canvas/Stick/Base/Knob:RectTransform" } ],
        "children": [ { "name": "Base", "components": [
            { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ],
          "children": [ { "name": "Knob", "components": [
            { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" } ] } ] } ] } ] } ] })";

// Thrown from the frame step once the budget is spent; the script runner lets it through.
struct BudgetSpent {};

bool Setup() {
    velkor::fuzz::ScratchAssets::Get().Write("scenes/fuzz_tiny.json", kTinyScene);
    velkor::RegisterUiTypes();
    velkor::RegisterPhysicsTypes();
    velkor::TypeRegistry::Register<Gauge>("Gauge");
    velkor::RegisterInputCommands();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    velkor::PlayerPrefs::ResetMemoryStore();
    velkor::Screen::Reset();
    velkor::SceneManager::SetBuildList({{0, "Tiny", "scenes/fuzz_tiny"}});
    {
        velkor::Runtime rt;
        velkor::SceneLoader::LoadTextInto(kTinyScene, "scenes/fuzz_tiny.json", rt.ActiveScene());
        rt.StepHeadless();
        int frames = 0;
        std::ostringstream out;
        velkor::ScriptRunner runner(out, [&] {
            if (++frames > kFrameBudget) throw BudgetSpent{};
            rt.StepHeadless();
        });
        std::istringstream in{std::string(velkor::fuzz::AsText(data, size))};
        try {
            (void)runner.Run(in);
        } catch (const BudgetSpent&) {
            out << "(cut off after " << kFrameBudget << " frames)\n";
        }
        // VELKOR_FUZZ_ECHO=1 shows what a script printed (looking into a crasher by hand).
        if (std::getenv("VELKOR_FUZZ_ECHO")) std::fputs(out.str().c_str(), stderr);
        velkor::SceneManager::Reset();
    }
    velkor::SceneManager::SetBuildList({});
    velkor::Application::targetFrameRate = -1;
    velkor::Debug::Reset();
    return 0;
}

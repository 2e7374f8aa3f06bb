#pragma once
// Shared pieces of the animation component tests: a runtime with a temporary assets directory, a
// component that answers key-frame events, a component that samples an animator in Update and
// LateUpdate, and a state behaviour that writes down its calls.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/ProcessStateScope.h"

namespace velkor::animtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline int CountOf(const std::string& entry) {
    int n = 0;
    for (const auto& e : Journal()) n += e == entry ? 1 : 0;
    return n;
}

// Entries that start with a prefix, in order.
inline std::vector<std::string> JournalOnly(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.starts_with(prefix)) out.push_back(e);
    return out;
}

// Answers key-frame events; `tag` tells two receivers on one object apart. `onHit` lets a test act
// from inside an event (destroy or disable something).
class EventProbe : public Component {
   public:
    std::string tag = "probe";
    std::function<void(EventProbe&)> onHit;

    void Hit() {
        Journal().push_back(tag + " Hit");
        if (onHit) onHit(*this);
    }
    void Say(const std::string& word) { Journal().push_back(tag + " Say " + word); }
    void Count(int n) { Journal().push_back(tag + " Count " + std::to_string(n)); }

    static void Reflect(TypeBuilder<EventProbe>& t) {
        t.Field("tag", &EventProbe::tag)
            .Method("Hit", &EventProbe::Hit)
            .Method("Say", &EventProbe::Say)
            .Method("Count", &EventProbe::Count);
    }
};

// Another type with a Hit method, so one event reaches two components.
class SecondProbe : public Component {
   public:
    void Hit() { Journal().push_back("second Hit"); }
    static void Reflect(TypeBuilder<SecondProbe>& t) { t.Method("Hit", &SecondProbe::Hit); }
};

// Records layer 0's state in Update and LateUpdate, and runs `act` in the Update of frame `actFrame`.
class StateProbe : public Component {
   public:
    Ref<Animator> animator;
    long long actFrame = -1;
    std::function<void(Animator&)> act;

    void Update() override {
        if (Time::frameCount == actFrame && act) act(*animator);
        Journal().push_back(std::to_string(Time::frameCount) + " Update " + animator->currentState());
    }
    void LateUpdate() override {
        Journal().push_back(std::to_string(Time::frameCount) + " LateUpdate " + animator->currentState());
    }
};

// "enter Idle #1": the call, the state and which instance (numbered in creation order).
class JournalHook : public StateMachineBehaviour {
   public:
    static inline int created = 0;
    JournalHook() : number(++created) {}
    const int number;

    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Write("enter", s); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Write("update", s); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Write("exit", s); }

   private:
    void Write(const char* what, const AnimatorStateInfo& s) const {
        Journal().push_back(std::string(what) + " " + s.name + " #" + std::to_string(number));
    }
};

// Idle (loop, 1 s, event Step at 0.5) -> Attack on trigger "attack" or bool "walking" -> Walk.
// Attack (one-shot, 0.5 s): events Hit (no argument) and Say "swing" at its middle, Count 7 at its
// end; back to Idle at its exit time. Idle and Attack carry JournalHook.
inline const char* kEnemyController = R"({
  "parameters": [
    {"name": "attack", "type": "trigger"},
    {"name": "walking", "type": "bool"},
    {"name": "rage", "type": "float", "default": 0.5},
    {"name": "hits", "type": "int"}
  ],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "behaviours": ["JournalHook"],
       "clip": {"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Step"}]},
       "transitions": [
         {"destination": "Attack", "conditions": [{"parameter": "attack", "mode": "If"}]},
         {"destination": "Walk", "conditions": [{"parameter": "walking", "mode": "If"}]}
       ]},
      {"name": "Walk", "clip": {"length": 1, "loop": true},
       "transitions": [{"destination": "Idle", "conditions": [{"parameter": "walking", "mode": "IfNot"}]}]},
      {"name": "Attack", "behaviours": ["JournalHook"],
       "clip": {"length": 0.5, "events": [
         {"normalizedTime": 0.5, "method": "Hit"},
         {"normalizedTime": 0.5, "method": "Say", "string": "swing"},
         {"time": 0.5, "method": "Count", "int": 7}
       ]},
       "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1}]}
    ]
  }]
})";

class AnimFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterAnimTypes();
        TypeRegistry::Register<EventProbe>("EventProbe");
        TypeRegistry::Register<SecondProbe>("SecondProbe");
        TypeRegistry::Register<StateProbe>("StateProbe");
        StateMachineBehaviours::Register<JournalHook>("JournalHook");
        JournalHook::created = 0;
        Journal().clear();
        root = std::filesystem::temp_directory_path() /
               ("velkor-anim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "animators");
        std::filesystem::create_directories(root / "animations");
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        AssetDatabase::SetRoot(root.string());
        Write("animators/enemy.json", kEnemyController);
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        std::filesystem::remove_all(root);
    }

    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }

    // Frames of a fixed length (0.05 s unless told), so times in the tests are round.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    // An active object with an Animator playing `controllerPath` (and an EventProbe when asked).
    Animator* MakeAnimated(const std::string& name, const std::string& controllerPath = "animators/enemy",
                           bool withProbe = true) {
        GameObject* go = GameObject::Create(name);
        if (withProbe) go->AddComponent<EventProbe>()->tag = name;
        auto* a = go->AddComponent<Animator>();
        a->controller = AnimatorControllerAsset::Load(controllerPath);
        return a;
    }

    // Warning lines logged since the last call that contain `needle`.
    static std::vector<std::string> Warnings(const std::string& needle) {
        std::vector<std::string> out;
        for (const LogLine& l : Debug::TakeLines())
            if (l.level == LogLevel::Warning && l.text.find(needle) != std::string::npos)
                out.push_back(l.text);
        return out;
    }

    // First, so it outlives the runtime: the log comes back after it.
    velkor::testing::ProcessStateScope state;
    std::filesystem::path root;
    Runtime rt;
};

}  // namespace velkor::animtest

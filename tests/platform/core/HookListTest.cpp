// The runtime visits, for each per-frame hook, only the components whose type overrides it. These
// tests pin down that the narrowing changes nothing a game could notice: order, the enable and
// active rules, components added or destroyed in the middle of a pass, and types that override a
// hook through a base class or privately.

#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Time.h"

using namespace velkor;
using namespace velkor::testing;
using Hooks = std::vector<std::string>;

namespace {

// Logs into the shared journal under its label; each type overrides a different set of hooks.
class Labelled : public Component {
   public:
    std::string label = "?";
    void Log(const char* hook) const { Journal().push_back(label + "." + hook); }
};

class OnlyUpdate : public Labelled {
   public:
    std::function<void()> during;  // run once, inside the next Update
    void Update() override {
        Log("Update");
        if (during) {
            auto f = std::move(during);
            during = nullptr;
            f();
        }
    }
};

class OnlyLate : public Labelled {
   public:
    void LateUpdate() override { Log("LateUpdate"); }
};

class OnlyFixed : public Labelled {
   public:
    void FixedUpdate() override { Log("FixedUpdate"); }
};

// Overrides nothing itself: its Update comes from OnlyUpdate.
class InheritsUpdate : public OnlyUpdate {};

class PrivateUpdate : public Labelled {
   private:
    void Update() override { Log("Update"); }
};

class NoHooks : public Labelled {
   public:
    void Start() override { Log("Start"); }
};

class HookList : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
        Application::targetFrameRate = 50;  // one fixed step per headless frame
    }
    void TearDown() override { Application::targetFrameRate = -1; }

    template <typename T>
    T* Make(const std::string& label, GameObject* on = nullptr) {
        GameObject* go = on ? on : GameObject::Create(label);
        auto* c = go->AddComponent<T>();
        c->label = label;
        return c;
    }
    Runtime rt;
};

TEST_F(HookList, TypesAreSortedByTheHooksTheyOverride) {
    struct Case {
        const char* what;
        std::uint8_t got;
        std::uint8_t want;
    };
    GameObject* go = GameObject::Create("g");
    const Case cases[] = {
        {"OnlyUpdate", go->AddComponent<OnlyUpdate>()->overriddenHooks(), hooks::kUpdate},
        {"OnlyLate", go->AddComponent<OnlyLate>()->overriddenHooks(), hooks::kLateUpdate},
        {"OnlyFixed", go->AddComponent<OnlyFixed>()->overriddenHooks(), hooks::kFixedUpdate},
        {"InheritsUpdate", go->AddComponent<InheritsUpdate>()->overriddenHooks(), hooks::kUpdate},
        {"PrivateUpdate", go->AddComponent<PrivateUpdate>()->overriddenHooks(), hooks::kUpdate},
        {"NoHooks", go->AddComponent<NoHooks>()->overriddenHooks(), 0},
        {"Recorder", go->AddComponent<Recorder>()->overriddenHooks(), hooks::kAll},
        {"Transform", go->transform()->overriddenHooks(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(HookList, RegisteredTypesAndCopiesKnowTheirHooksToo) {
    const TypeInfo& info = TypeRegistry::Register<OnlyLate>("HookListOnlyLate");
    GameObject* go = GameObject::Create("g");
    Component* made = go->AddComponent(info);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->overriddenHooks(), hooks::kLateUpdate);
    GameObject* copy = Instantiate(go);
    auto* copied = copy->GetComponent<OnlyLate>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->overriddenHooks(), hooks::kLateUpdate);
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"?.LateUpdate", "?.LateUpdate"}));
}

TEST_F(HookList, EachHookRunsInCreationOrderAmongItsComponents) {
    Make<OnlyLate>("l1");
    Make<OnlyUpdate>("u1");
    Make<OnlyFixed>("f1");
    Make<Recorder>("all");
    Make<InheritsUpdate>("u2");
    Make<PrivateUpdate>("u3");
    Make<OnlyLate>("l2");
    Make<NoHooks>("n");
    rt.StepHeadless();
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"f1.FixedUpdate", "all.FixedUpdate", "u1.Update", "all.Update", "u2.Update",
                                "u3.Update", "l1.LateUpdate", "all.LateUpdate", "l2.LateUpdate"}));
}

TEST_F(HookList, DisabledInactiveAndUnstartedComponentsAreSkipped) {
    auto* off = Make<OnlyUpdate>("off");
    auto* hidden = Make<OnlyUpdate>("hidden");
    Make<OnlyUpdate>("on");
    rt.StepHeadless();
    off->set_enabled(false);
    hidden->gameObject()->SetActive(false);
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"on.Update"}));

    // Switched back on: updated again, in its old place.
    off->set_enabled(true);
    hidden->gameObject()->SetActive(true);
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"off.Update", "hidden.Update", "on.Update"}));
}

TEST_F(HookList, ComponentsAddedOrDestroyedDuringAPass) {
    auto* first = Make<OnlyUpdate>("first");
    auto* victim = Make<OnlyUpdate>("victim");
    Make<OnlyUpdate>("last");
    rt.StepHeadless();
    first->during = [&] {
        rt.DestroyImmediate(victim);
        Make<OnlyUpdate>("added");
    };
    Journal().clear();
    rt.StepHeadless();
    // The victim goes before its turn; the new one waits for its first-active step.
    EXPECT_EQ(Journal(), (Hooks{"first.Update", "last.Update"}));
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"first.Update", "last.Update", "added.Update"}));
}

TEST_F(HookList, PlacesStayRightAfterTheListIsCompacted) {
    // Removing entries renumbers the rest; a later removal must still find its own entry.
    std::vector<OnlyUpdate*> all;
    for (const char* label : {"a", "b", "c", "d", "e"}) all.push_back(Make<OnlyUpdate>(label));
    rt.StepHeadless();
    Destroy(all[0]->gameObject());
    Destroy(all[2]->gameObject());
    rt.StepHeadless();  // both go at the end of this frame, and the list closes up
    all[1]->during = [&] { rt.DestroyImmediate(all[4]); };
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"b.Update", "d.Update"}));
    Journal().clear();
    rt.StepHeadless();
    EXPECT_EQ(Journal(), (Hooks{"b.Update", "d.Update"}));
}

}  // namespace

/*
 * Pins down when the runtime calls each component hook: on creation, activation, enabling,
 * stepping and destruction. Recorders log to one shared journal, and the tests compare either all
 * of it or the entries of one label, so both the order and the absence of calls are checked. Steps
 * are headless and advance game time by 0.02 s each, which makes the expected sequences exact. A
 * last test checks the order in which frame systems are stepped.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Time.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace velkor::testing;
using Hooks = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
        Application::targetFrameRate = 50;  // one fixed step (0.02 s) per headless frame
    }

    static Recorder* Make(const std::string& label, GameObject** out = nullptr) {
        GameObject* go = GameObject::Create(label);
        // Awake and OnEnable run inside AddComponent, too early for a label set on the returned
        // component, so the label is handed over through this static beforehand. It goes back to
        // "r" afterwards, or recorders made later would inherit it.
        Recorder::nextLabel = label;
        auto* r = go->AddComponent<Recorder>();
        Recorder::nextLabel = "r";
        if (out) *out = go;
        return r;
    }
    // First, so it outlives the runtime: the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

TEST_F(Lifecycle, NewObjectAwakensAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->label = "a";  // configured after Awake/OnEnable ran inside AddComponent, before Start
    rt.StepHeadless();
    rt.StepHeadless();
    // Awake/OnEnable were logged under the default label "r".
    EXPECT_EQ(EntriesOf("r"), (Hooks{"Awake", "OnEnable"}));
    // The first step gives Start, Update and LateUpdate; the second gives FixedUpdate, Update and
    // LateUpdate.
    EXPECT_EQ(EntriesOf("a"),
              (Hooks{"Start", "Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, FixedUpdateWaitsForStart) {
    // A component that has not started gets no fixed step: in the first frame the fixed step comes
    // before the first-active step.
    Make("a");
    rt.StepHeadless();
    EXPECT_EQ(EntriesOf("a"), (Hooks{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNoHooksUntilActivated) {
    GameObject* go = GameObject::Create("b");
    go->SetActive(false);
    // Adding to an inactive object runs neither Awake nor OnEnable, so the label set next is
    // already in place when they do run.
    auto* r = go->AddComponent<Recorder>();
    r->label = "b";
    rt.StepHeadless();
    EXPECT_TRUE(EntriesOf("b").empty());
    go->SetActive(true);
    // Both hooks have run by the time SetActive returns; Start still waits for the next step.
    EXPECT_EQ(EntriesOf("b"), (Hooks{"Awake", "OnEnable"}));
    rt.StepHeadless();
    EXPECT_EQ(EntriesOf("b"), (Hooks{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, DisableAndEnableRunTheirHooksOnceAndStartOnlyOnce) {
    GameObject* go = nullptr;
    Recorder* r = Make("c", &go);
    rt.StepHeadless();
    Journal().clear();
    r->set_enabled(false);
    // The second call changes nothing and must not log another OnDisable.
    r->set_enabled(false);
    rt.StepHeadless();
    go->SetActive(false);  // already disabled: nothing to switch off
    go->SetActive(true);   // still disabled: no OnEnable
    r->set_enabled(true);
    rt.StepHeadless();
    // The step taken while disabled leaves no trace, and Start does not come back after
    // re-enabling. FixedUpdate runs in the very next step because the component had already
    // started.
    EXPECT_EQ(EntriesOf("c"), (Hooks{"OnDisable", "OnEnable", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Recorder* spawner = Make("s");
    spawner->onFirstUpdate = [](Recorder&) { Make("n"); };
    rt.StepHeadless();
    // The object was made in the middle of the update pass, so it woke at once but got no Start,
    // Update or LateUpdate in that frame.
    EXPECT_EQ(EntriesOf("n"), (Hooks{"Awake", "OnEnable"}));
    rt.StepHeadless();
    EXPECT_EQ(EntriesOf("n"), (Hooks{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject* parent = nullptr;
    Make("p", &parent);
    GameObject* child = nullptr;
    Make("k", &child);
    child->transform()->SetParent(parent->transform());
    rt.StepHeadless();
    Journal().clear();
    // Handles read as empty once their object is gone, whereas the raw pointers must not be used
    // after the step.
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there for the rest of the frame
    rt.StepHeadless();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentRef.get(), nullptr);
    // This frame's hooks, then everything switched off, then told it is going.
    EXPECT_EQ(Journal(), (Hooks{"p.FixedUpdate", "k.FixedUpdate", "p.Update", "k.Update", "p.LateUpdate",
                                "k.LateUpdate", "p.OnDisable", "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    GameObject* go = nullptr;
    Make("d", &go);
    Ref<GameObject> ref = go;
    Destroy(go, 0.1f);
    for (int i = 0; i < 4; ++i) rt.StepHeadless();  // 0.08 s
    EXPECT_TRUE(ref);
    Time::timeScale = 0.0f;
    // At time scale 0 these twenty steps add no game time, so the count stays at 0.08 s of the 0.1
    // s delay. The one step after the scale is restored brings it to 0.10 s and the object goes.
    for (int i = 0; i < 20; ++i) rt.StepHeadless();
    EXPECT_TRUE(ref);
    Time::timeScale = 1.0f;
    rt.StepHeadless();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InactiveObjectThatIsDestroyedGetsOnlyOnDestroyIfItEverWoke) {
    GameObject* never = nullptr;
    Make("never", &never);
    // Drops the Awake and OnEnable that the first object has already logged.
    Journal().clear();
    GameObject* sleeping = GameObject::Create("x");
    sleeping->SetActive(false);
    // Its object is inactive, so this recorder never wakes and therefore gets no OnDestroy either.
    sleeping->AddComponent<Recorder>()->label = "x";
    // OnDisable comes from this call; the destruction later adds only OnDestroy.
    never->SetActive(false);
    Destroy(never);
    Destroy(sleeping);
    rt.StepHeadless();
    EXPECT_EQ(EntriesOf("never"), (Hooks{"OnDisable", "OnDestroy"}));
    EXPECT_TRUE(EntriesOf("x").empty());
}

TEST_F(Lifecycle, HandleToDestroyedComponentReadsEmpty) {
    GameObject* go = nullptr;
    Recorder* r = Make("h", &go);
    Ref<Recorder> ref = r;
    Ref<Transform> tref = go->transform();
    // Destroying a component leaves its object and the other components alone, so the transform's
    // handle stays valid until the object itself is destroyed.
    Destroy(r);
    rt.StepHeadless();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(tref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Destroy(go);
    rt.StepHeadless();
    EXPECT_FALSE(tref);
}

TEST_F(Lifecycle, DeactivatingAParentSwitchesOffTheWholeTree) {
    GameObject* parent = nullptr;
    Make("p", &parent);
    GameObject* child = nullptr;
    Make("k", &child);
    child->transform()->SetParent(parent->transform());
    rt.StepHeadless();
    Journal().clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent's, which is why reactivating the parent
    // brings the child back without a call on it.
    EXPECT_TRUE(child->activeSelf());
    // A step while the tree is off must add nothing to the journal, so the list below has no
    // update hooks between the OnDisable and OnEnable pairs.
    rt.StepHeadless();
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Hooks{"p.OnDisable", "k.OnDisable", "p.OnEnable", "k.OnEnable"}));
}

}  // namespace

namespace {

// Logs its name when stepped, so the journal shows the order in which systems ran.
class OrderedSystem : public velkor::FrameSystem {
   public:
    OrderedSystem(int order, std::string name) : order_(order), name_(std::move(name)) {}
    [[nodiscard]] int Order() const override { return order_; }
    void AnimationStep(float) override { velkor::testing::Journal().push_back(name_); }

   private:
    int order_;
    std::string name_;
};

TEST(FrameSystems, StepInTheirOrderWhateverTheOrderTheyWereAdded) {
    velkor::Runtime rt;
    velkor::testing::Journal().clear();
    // The two systems of order 0 test the tie: they step in the order they were added, even though
    // `early` was added between them.
    OrderedSystem late(5, "late"), early(-100, "early"), middle(0, "middle"), middle2(0, "middle2");
    rt.AddSystem(&late);
    rt.AddSystem(&middle);
    rt.AddSystem(&early);
    rt.AddSystem(&middle2);
    rt.StepHeadless();
    EXPECT_EQ(velkor::testing::Journal(), (std::vector<std::string>{"early", "middle", "middle2", "late"}));
    // The runtime was given the addresses of locals that are declared after it and so die before
    // it; removing them first leaves it no dangling pointers.
    rt.RemoveSystem(&late);
    rt.RemoveSystem(&middle);
    rt.RemoveSystem(&early);
    rt.RemoveSystem(&middle2);
}

}  // namespace

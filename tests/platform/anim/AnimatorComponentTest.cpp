#include <gtest/gtest.h>

#include "platform/core/MethodCall.h"
#include "tests/platform/anim/AnimComponentFixture.h"

namespace velkor::animtest {
namespace {

using AnimatorComponent = AnimFixture;

// The journal without the state hooks' entries.
std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (!e.starts_with("enter ") && !e.starts_with("update ") && !e.starts_with("exit "))
            out.push_back(e);
    return out;
}

TEST_F(AnimatorComponent, KeyframeEventsCallMethodsByNameWithAndWithoutArgument) {
    Animator* a = MakeAnimated("Enemy");
    a->gameObject()->AddComponent<SecondProbe>();
    Frames(1);
    a->SetTrigger("attack");
    Frames(1);  // enters Attack (t = 0)
    ASSERT_EQ(a->currentState(), "Attack");
    Frames(4);  // t = 0.2: nothing yet
    EXPECT_TRUE(JournalOnly("Enemy").empty());
    Frames(1);  // t = 0.25: the middle events, in authored order, on every component that has them
    EXPECT_EQ(Events(), (std::vector<std::string>{"Enemy Hit", "second Hit", "Enemy Say swing"}));
    Journal().clear();
    Frames(5);  // t = 0.5: the end event with its int, then back to Idle
    EXPECT_EQ(Events(), (std::vector<std::string>{"Enemy Count 7"}));
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorComponent, EventWithoutReceiverOrWithAnArgumentThatDoesNotFitIsLoggedOnce) {
    Write("animators/odd.json", R"({"layers": [{"name": "Base", "states": [{"name": "S",
        "clip": {"length": 0.1, "loop": true, "events": [
          {"time": 0.05, "method": "Nobody"},
          {"time": 0.05, "method": "Say", "int": 3},
          {"time": 0.05, "method": "Hit", "string": "ignored"}]}}]}]})");
    MakeAnimated("Odd", "animators/odd");
    Frames(10);  // five cycles
    // A method that takes no argument is still called for an event that carries one.
    EXPECT_EQ(CountOf("Odd Hit"), 5);
    EXPECT_EQ(Warnings("key-frame event \"Nobody\" has no receiver").size(), 1u);
    Frames(4);
    EXPECT_TRUE(Warnings("Nobody").empty());
    EXPECT_EQ(CountOf("Odd Say 3"), 0);  // a string method given an int: not called
}

TEST_F(AnimatorComponent, StateHooksEnterAndExitOncePerVisitWithOneInstancePerEntry) {
    Animator* a = MakeAnimated("Enemy");
    Frames(3);
    a->SetTrigger("attack");
    Frames(12);  // Attack runs its 0.5 s and returns to Idle
    a->SetTrigger("attack");
    Frames(12);
    const std::vector<std::string> visits = [] {
        std::vector<std::string> out;
        for (const auto& e : Journal())
            if (e.starts_with("enter") || e.starts_with("exit")) out.push_back(e);
        return out;
    }();
    // Idle's entry is hook 0 (instance #1), Attack's hook 1 (#2), made when first needed and kept.
    // A transition enters its destination when it starts and exits its source when it ends, so with
    // no duration the enter comes first, within the same step.
    EXPECT_EQ(visits, (std::vector<std::string>{"enter Idle #1", "enter Attack #2", "exit Idle #1",
                                                "enter Idle #1", "exit Attack #2", "enter Attack #2",
                                                "exit Idle #1", "enter Idle #1", "exit Attack #2"}));
    EXPECT_EQ(JournalHook::created, 2);
    // Updates only run inside a visit.
    EXPECT_EQ(Journal().front(), "enter Idle #1");
    EXPECT_GT(CountOf("update Attack #2"), 0);

    // A second animator gets its own instances.
    MakeAnimated("Other");
    Frames(1);
    EXPECT_EQ(CountOf("enter Idle #3"), 1);
}

TEST_F(AnimatorComponent, UnknownBehaviourClassIsLoggedOnceAndTheStatePlaysOn) {
    Write("animators/hooks.json", R"({"layers": [{"name": "Base", "states": [
        {"name": "A", "behaviours": ["NotRegistered", "JournalHook"], "clip": {"length": 1, "loop": true}}]}]})");
    Animator* a = MakeAnimated("Hooked", "animators/hooks");
    Frames(5);
    EXPECT_EQ(Warnings("no state behaviour class \"NotRegistered\"").size(), 1u);
    EXPECT_EQ(CountOf("enter A #1"), 1);
    EXPECT_EQ(CountOf("update A #1"), 5);
    EXPECT_NEAR(a->currentNormalizedTime(), 0.25f, 1e-4f);
}

struct DriveCase {
    const char* name;
    std::function<void(Animator&)> act;
    const char* destination;
};

class DrivenFromUpdate : public AnimFixture, public ::testing::WithParamInterface<DriveCase> {};

// A parameter set in Update is seen by the animation step of the same frame, so LateUpdate already
// reads the new state while Update still read the old one.
TEST_P(DrivenFromUpdate, TransitionHappensBetweenUpdateAndLateUpdate) {
    Animator* a = MakeAnimated("Enemy");
    auto* probe = a->gameObject()->AddComponent<StateProbe>();
    probe->animator = a;
    probe->actFrame = 3;
    probe->act = GetParam().act;
    Frames(4);
    const std::string dest = GetParam().destination;
    EXPECT_EQ(JournalOnly("2 "), (std::vector<std::string>{"2 Update Idle", "2 LateUpdate Idle"}));
    EXPECT_EQ(JournalOnly("3 "), (std::vector<std::string>{"3 Update Idle", "3 LateUpdate " + dest}));
    EXPECT_EQ(JournalOnly("4 "), (std::vector<std::string>{"4 Update " + dest, "4 LateUpdate " + dest}));
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, DrivenFromUpdate,
    ::testing::Values(DriveCase{"Trigger", [](Animator& a) { a.SetTrigger("attack"); }, "Attack"},
                      DriveCase{"Bool", [](Animator& a) { a.SetBool("walking", true); }, "Walk"},
                      DriveCase{"ScriptCall",
                                [](Animator& a) {
                                    std::string error;
                                    EXPECT_TRUE(CallMethodByName(&a, "SetTrigger", {"attack"}, &error))
                                        << error;
                                },
                                "Attack"}),
    [](const ::testing::TestParamInfo<DriveCase>& i) { return std::string(i.param.name); });

// A one-shot state of 1 s that leaves at its exit time.
constexpr const char* kTimed = R"({"layers": [{"name": "Base", "states": [
    {"name": "A", "clip": {"length": 1}, "transitions": [{"destination": "B", "hasExitTime": true, "exitTime": 1}]},
    {"name": "B", "clip": {"length": 1, "loop": true}}]}]})";

int FramesUntilB(Animator& a, const std::function<void()>& frame) {
    for (int n = 1; n <= 100; ++n) {
        frame();
        if (a.currentState() == "B") return n;
    }
    return -1;
}

TEST_F(AnimatorComponent, SpeedScalesTheStep) {
    Write("animators/timed.json", kTimed);
    Animator* normal = MakeAnimated("Normal", "animators/timed", false);
    Animator* fast = MakeAnimated("Fast", "animators/timed", false);
    fast->set_speed(2.0f);
    int fastFrames = -1;
    int normalFrames = -1;
    for (int n = 1; n <= 40 && normalFrames < 0; ++n) {
        Frames(1);
        if (fastFrames < 0 && fast->currentState() == "B") fastFrames = n;
        if (normalFrames < 0 && normal->currentState() == "B") normalFrames = n;
    }
    EXPECT_EQ(normalFrames, 20);  // 1 s at 0.05 s a frame
    EXPECT_EQ(fastFrames, 10);
    // Speed also goes through reflection (scene files and scripts write the field).
    const TypeInfo* type = TypeRegistry::Find("Animator");
    ASSERT_NE(type, nullptr);
    ImmediateValueContext ctx;
    Animator* scripted = MakeAnimated("Scripted", "animators/timed", false);
    type->FindMember("speed")->set(*scripted, Json(4.0), ctx);
    EXPECT_FLOAT_EQ(scripted->speed(), 4.0f);
    EXPECT_EQ(FramesUntilB(*scripted, [this] { Frames(1); }), 5);
}

TEST_F(AnimatorComponent, TimeScaleZeroFreezesNormalAnimatorsButNotUnscaledOnes) {
    Write("animators/timed.json", kTimed);
    Animator* normal = MakeAnimated("Normal", "animators/timed", false);
    Animator* unscaled = MakeAnimated("Menu", "animators/timed", false);
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::timeScale = 0.0f;
    Frames(10);
    EXPECT_FLOAT_EQ(normal->currentNormalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled->currentNormalizedTime(), 0.5f, 1e-4f);
    Time::timeScale = 0.5f;
    Frames(10);
    EXPECT_NEAR(normal->currentNormalizedTime(), 0.25f, 1e-4f);
    EXPECT_EQ(unscaled->currentState(), "B");
}

TEST_F(AnimatorComponent, DisabledAnimatorIsNotSteppedAndKeepsItsParameters) {
    Animator* a = MakeAnimated("Enemy");
    Frames(2);
    a->SetBool("walking", true);
    a->SetFloat("rage", 2.0f);
    a->set_enabled(false);
    Frames(5);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(a->currentNormalizedTime(), 0.1f, 1e-4f);
    a->gameObject()->SetActive(false);
    a->set_enabled(true);
    Frames(3);  // enabled, but its object is inactive
    EXPECT_EQ(a->currentState(), "Idle");
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->GetBool("walking"));
    EXPECT_FLOAT_EQ(a->GetFloat("rage"), 2.0f);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Walk");
}

TEST_F(AnimatorComponent, UnknownParametersAreLoggedOnceAndIgnored) {
    Animator* a = MakeAnimated("Enemy");
    for (int i = 0; i < 3; ++i) a->SetTrigger("atack");
    EXPECT_FLOAT_EQ(a->GetFloat("nothing"), 0.0f);
    a->SetInteger("walking", 3);  // a bool, not an int
    EXPECT_EQ(Warnings("\"atack\" does not exist").size(), 1u);
    EXPECT_FALSE(a->GetBool("walking"));
    Frames(2);
    EXPECT_EQ(a->currentState(), "Idle");
    // Without a controller every call is ignored, with one warning.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("attack");
    bare->Play("Idle");
    Frames(1);
    EXPECT_EQ(bare->currentState(), "");
    EXPECT_EQ(Warnings("Animator on \"Bare\" has no controller").size(), 1u);
}

TEST_F(AnimatorComponent, ScriptCallsTakeOptionalArgumentsAndReturnStateInfo) {
    Animator* a = MakeAnimated("Enemy");
    std::string error;
    Json result;
    EXPECT_TRUE(CallMethodByName(a, "Play", {"Walk"}, &error)) << error;
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_TRUE(CallMethodByName(a, "Play", {"Attack", 0, 0.5}, &error)) << error;
    EXPECT_NEAR(a->currentNormalizedTime(), 0.5f, 1e-5f);
    EXPECT_FALSE(CallMethodByName(a, "Play", {"Attack", 0, 0.5, 1}, &error));
    EXPECT_NE(error.find("expects 1 to 3 argument(s), got 4"), std::string::npos) << error;
    EXPECT_TRUE(CallMethodByName(a, "HasState", {"Base Layer.Walk"}, &error, &result)) << error;
    EXPECT_EQ(result, Json(true));
    EXPECT_TRUE(CallMethodByName(a, "GetCurrentAnimatorStateInfo", {0}, &error, &result)) << error;
    EXPECT_EQ(result["name"], "Attack");
    EXPECT_EQ(result["fullPath"], "Base Layer.Attack");
    EXPECT_TRUE(CallMethodByName(a, "CrossFade", {"Idle", 0.5}, &error)) << error;
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "Idle");
    // Half of Attack's 0.5 s: the fade ends after 0.25 s.
    Frames(4);
    EXPECT_TRUE(a->IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->currentState(), "Idle");
    const TypeInfo* type = TypeRegistry::Find("Animator");
    EXPECT_EQ(type->FindMember("currentState")->get(*a), Json("Idle"));
    EXPECT_FALSE(type->FindMember("currentState")->set);
}

// Arm moves up 2 units over a 1 s loop; Body scales.
constexpr const char* kTracks = R"({"layers": [{"name": "Base", "states": [
    {"name": "Wave", "clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Body/Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
      {"path": "Body", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]},
     "transitions": [{"destination": "Still", "conditions": [{"parameter": "stop", "mode": "If"}], "duration": 0.5}]},
    {"name": "Still", "clip": {"length": 1, "loop": true}}]}],
  "parameters": [{"name": "stop", "type": "bool"}]})";

TEST_F(AnimatorComponent, TracksMoveTheChildrenTheyNameAndRebindWhenAChildIsReplaced) {
    Write("animators/wave.json", kTracks);
    Animator* a = MakeAnimated("Rig", "animators/wave", false);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(a->transform());
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(body->transform());
    arm->transform()->set_localPosition({5, 0, 0});
    Frames(5);  // t = 0.25
    EXPECT_NEAR(arm->transform()->localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0.0f, 1e-4f);  // the keyed channel is driven whole
    EXPECT_NEAR(body->transform()->localScale().x, 1.5f, 1e-4f);

    Destroy(arm);
    Frames(1);  // the arm goes at the end of this frame
    Frames(1);  // no arm: nothing to move, no crash
    EXPECT_EQ(Warnings("track \"Body/Arm\" names no child").size(), 1u);
    GameObject* newArm = GameObject::Create("Arm");
    newArm->transform()->SetParent(body->transform());
    Frames(1);  // t = 0.4
    EXPECT_NEAR(newArm->transform()->localPosition().y, 0.8f, 1e-4f);

    // Fading to a state without tracks blends back to the pose the child had when bound.
    a->SetBool("stop", true);
    Frames(1);
    Frames(10);
    EXPECT_EQ(a->currentState(), "Still");
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_NEAR(body->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorComponent, InstantiateSharesTheControllerAndGivesTheCopyItsOwnParameters) {
    Animator* a = MakeAnimated("Enemy");
    a->set_speed(1.5f);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(1);
    a->SetBool("walking", true);
    a->SetFloat("rage", 3.0f);
    GameObject* copyObject = Instantiate(a->gameObject(), Vector3{}, Quaternion::identity());
    auto* copy = copyObject->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, a);
    EXPECT_EQ(copy->controller.controller.get(), a->controller.controller.get());
    EXPECT_EQ(copy->controller.path, "animators/enemy");
    EXPECT_FLOAT_EQ(copy->speed(), 1.5f);
    EXPECT_EQ(copy->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_NE(copy->StateMachine(), a->StateMachine());
    // Fresh parameters, starting from the controller's defaults.
    EXPECT_FALSE(copy->GetBool("walking"));
    EXPECT_FLOAT_EQ(copy->GetFloat("rage"), 0.5f);
    copy->SetTrigger("attack");
    Frames(1);
    EXPECT_EQ(copy->currentState(), "Attack");
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_FALSE(a->GetBool("attack"));
}

TEST_F(AnimatorComponent, ControllersAreLoadedOncePerFileAndShared) {
    AnimatorControllerAsset first = AnimatorControllerAsset::Load("animators/enemy");
    AnimatorControllerAsset second = AnimatorControllerAsset::Load("animators/enemy");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.controller.get(), second.controller.get());
    EXPECT_FALSE(AnimatorControllerAsset::Load(""));
    EXPECT_THROW((void)AnimatorControllerAsset::Load("animators/none"), ValueError);
}

// Key-frame events that destroy or disable animators stepped later in the same frame.
TEST_F(AnimatorComponent, AnimatorsDestroyedOrDisabledDuringTheStepAreSkippedSafely) {
    Write("animators/kick.json", R"({"layers": [{"name": "Base", "states": [{"name": "S",
        "clip": {"length": 1, "loop": true, "events": [{"time": 0, "method": "Hit"}, {"time": 0, "method": "Count", "int": 1}]}}]}]})");
    Animator* first = MakeAnimated("First", "animators/kick");
    Animator* doomed = MakeAnimated("Doomed", "animators/kick");
    Animator* disabled = MakeAnimated("Disabled", "animators/kick");
    Animator* self = MakeAnimated("Self", "animators/kick");
    GameObject* doomedObject = doomed->gameObject();
    first->GetComponent<EventProbe>()->onHit = [&](EventProbe&) {
        Runtime::Current().DestroyImmediate(doomedObject);
        disabled->set_enabled(false);
    };
    // Destroys its own object from inside its first event: the second event reaches nobody.
    self->GetComponent<EventProbe>()->onHit = [](EventProbe& p) {
        Runtime::Current().DestroyImmediate(p.gameObject());
    };
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First Hit", "First Count 1", "Self Hit"}));
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    EXPECT_EQ(GameObject::Find("Self"), nullptr);
    EXPECT_FLOAT_EQ(disabled->currentNormalizedTime(), 0.0f);
    Frames(2);
    EXPECT_EQ(AnimationSystem::Of(rt).ClientCount(), 1u);
}

}  // namespace
}  // namespace velkor::animtest

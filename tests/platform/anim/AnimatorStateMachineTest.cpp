/*
 * Runs an AnimatorStateMachine on its own, without game objects or a frame loop, and pins down
 * what happens in which update. Tests build a controller as JSON text, wrap it in a Machine and
 * advance it with fixed steps, then read the current state and the ordered list of hook and event
 * calls that the listener recorded. Hooks and events reach the listener handed to Update, so a
 * Play or CrossFade made between updates records nothing until the next step. Step sizes such as
 * 0.125 and 0.25 add up exactly in float, which lets a test land precisely on an exit time or an
 * event time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/AnimatorStateMachine.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace velkor::anim {
namespace {

using test::ParseOrFail;
using test::RecordingListener;

// A controller with states A and B (and C when asked) and the given transitions out of A.
// Parameters: f (float), i (int), b (bool), t (trigger), mult (float, default 1).
std::string Controller(std::string_view transitionsOfA,
                       std::string_view clipA = R"({"length": 1, "loop": true})",
                       std::string_view clipB = R"({"length": 1, "loop": true})",
                       std::string_view anyState = "[]", std::string_view transitionsOfB = "[]") {
    // The arguments are pasted in as raw JSON, so each must be a complete value: an object for a
    // clip, an array for a transition list. No defaultState is given and A is listed first, so
    // machines start in A. C has no transitions of its own, so once there the machine stays unless
    // an any-state transition or a call moves it.
    return R"({
      "parameters": [
        {"name": "f", "type": "float"}, {"name": "i", "type": "int"}, {"name": "b", "type": "bool"},
        {"name": "t", "type": "trigger"}, {"name": "mult", "type": "float", "default": 1}
      ],
      "layers": [{
        "name": "Base Layer",
        "states": [
          {"name": "A", "behaviours": ["HookA"], "clip": )" +
           std::string(clipA) + R"(, "transitions": )" + std::string(transitionsOfA) + R"(},
          {"name": "B", "behaviours": ["HookB"], "clip": )" +
           std::string(clipB) + R"(, "transitions": )" + std::string(transitionsOfB) + R"(},
          {"name": "C", "behaviours": ["HookC"], "clip": {"length": 1, "loop": true}}
        ],
        "anyState": )" +
           std::string(anyState) + R"(
      }]
    })";
}

// One state machine together with everything it reports: hook and event calls go to listener,
// warnings to logs.
struct Machine {
    // The handler is installed in the body because logs, declared after sm, does not exist yet
    // while sm is being built. It captures this, so a Machine has to stay at the address where it
    // was constructed.
    explicit Machine(const std::string& json) : sm(ParseOrFail(json)) {
        sm.SetLogHandler([this](std::string_view line) { logs.emplace_back(line); });
    }
    // Makes the given number of separate updates, not one update of dt * times. The difference
    // matters because transitions are checked per update. Recorded calls pile up across steps
    // until the test clears the listener.
    void Step(float dt, int times = 1) {
        for (int n = 0; n < times; ++n) sm.Update(dt, listener);
    }
    // Looks at layer 0 only. While a blend runs this is still the source state; the destination is
    // read through GetNextStateInfo.
    std::string Current() const { return sm.GetCurrentStateInfo(0).name; }

    AnimatorStateMachine sm;
    RecordingListener listener;
    // One entry per reported line, in order. Tests check its size to prove that a repeated problem
    // is logged once.
    std::vector<std::string> logs;
};

// ---- conditions on every parameter kind ----

struct ConditionCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // One or more JSON condition objects separated by commas, without the surrounding brackets,
    // which the test adds.
    const char* condition;
    std::function<void(AnimatorStateMachine&)> fail;  // leaves the condition false
    // Runs on the same machine after fail, so it only has to change what is still missing: in
    // AllMustHold, fail has already set b and this sets i alone.
    std::function<void(AnimatorStateMachine&)> pass;  // makes it true
};

// Runs the same false-then-true sequence for each pairing of parameter kind and condition mode
// listed below.
class ConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// Holds the condition false for three updates, then makes it true and allows exactly one update
// for the switch. A condition that is too loose fails at the first check, one that is too strict
// at the second.
TEST_P(ConditionTest, TransitionFiresExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    Machine m(Controller(std::string(R"([{"destination": "B", "conditions": [)") + c.condition + "]}]"));
    c.fail(m.sm);
    m.Step(0.125f, 3);
    EXPECT_EQ(m.Current(), "A");
    c.pass(m.sm);
    m.Step(0.125f);
    // Duration 0: the switch is complete within the update.
    EXPECT_EQ(m.Current(), "B");
    EXPECT_FALSE(m.sm.IsInTransition(0));
}

// For Greater and Less the failing value sits on the threshold itself, which shows that both are
// strict: with threshold 2, i = 2 does not pass Greater but 3 does. FloatEquals uses 1.25 and 1.5,
// which float holds exactly, so the equality does not depend on rounding.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ConditionTest,
    ::testing::Values(
        ConditionCase{"IntGreater", R"({"parameter": "i", "mode": "Greater", "threshold": 2})",
                      [](auto& s) { s.SetInteger("i", 2); }, [](auto& s) { s.SetInteger("i", 3); }},
        ConditionCase{"IntLess", R"({"parameter": "i", "mode": "Less", "threshold": 2})",
                      [](auto& s) { s.SetInteger("i", 2); }, [](auto& s) { s.SetInteger("i", 1); }},
        ConditionCase{"IntEquals", R"({"parameter": "i", "mode": "Equals", "threshold": 2})",
                      [](auto& s) { s.SetInteger("i", 3); }, [](auto& s) { s.SetInteger("i", 2); }},
        ConditionCase{"IntNotEqual", R"({"parameter": "i", "mode": "NotEqual", "threshold": 0})",
                      [](auto& s) { s.SetInteger("i", 0); }, [](auto& s) { s.SetInteger("i", -1); }},
        ConditionCase{"FloatGreater", R"({"parameter": "f", "mode": "Greater", "threshold": 0.5})",
                      [](auto& s) { s.SetFloat("f", 0.5f); }, [](auto& s) { s.SetFloat("f", 0.51f); }},
        ConditionCase{"FloatLess", R"({"parameter": "f", "mode": "Less", "threshold": -0.5})",
                      [](auto& s) { s.SetFloat("f", -0.5f); }, [](auto& s) { s.SetFloat("f", -0.6f); }},
        ConditionCase{"FloatEquals", R"({"parameter": "f", "mode": "Equals", "threshold": 1.5})",
                      [](auto& s) { s.SetFloat("f", 1.25f); }, [](auto& s) { s.SetFloat("f", 1.5f); }},
        ConditionCase{"BoolIf", R"({"parameter": "b", "mode": "If"})", [](auto& s) { s.SetBool("b", false); },
                      [](auto& s) { s.SetBool("b", true); }},
        ConditionCase{"BoolIfNot", R"({"parameter": "b", "mode": "IfNot"})",
                      [](auto& s) { s.SetBool("b", true); }, [](auto& s) { s.SetBool("b", false); }},
        ConditionCase{"TriggerIf", R"({"parameter": "t", "mode": "If"})",
                      [](auto& s) { s.ResetTrigger("t"); }, [](auto& s) { s.SetTrigger("t"); }},
        ConditionCase{"TriggerReset", R"({"parameter": "t", "mode": "If"})",
                      [](auto& s) {
                          // Set and cleared with no update in between: the trigger must leave no
                          // trace, so the three updates that follow stay in A.
                          s.SetTrigger("t");
                          s.ResetTrigger("t");
                      },
                      [](auto& s) { s.SetTrigger("t"); }},
        ConditionCase{
            "AllMustHold",
            R"({"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "threshold": 1})",
            [](auto& s) { s.SetBool("b", true); }, [](auto& s) { s.SetInteger("i", 1); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- triggers ----

TEST(AnimatorTriggerTest, ConsumedByTheTransitionThatFires) {
    // A -> B on t; B returns to A at its end.
    Machine m(Controller(R"([{"destination": "B", "conditions": [{"parameter": "t", "mode": "If"}]}])",
                         R"({"length": 1, "loop": true})", R"({"length": 0.5})", "[]",
                         R"([{"destination": "A", "hasExitTime": true, "exitTime": 1}])"));
    m.sm.SetTrigger("t");
    // GetBool also reads a trigger: true while it is set and not yet used.
    EXPECT_TRUE(m.sm.GetBool("t"));
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "B");
    EXPECT_FALSE(m.sm.GetBool("t"));
    m.Step(0.25f, 2);  // B reaches its end and goes back to A
    EXPECT_EQ(m.Current(), "A");
    // A full second in A, eight more chances to fire. A trigger left set would take A to B again
    // here.
    m.Step(0.125f, 8);
    EXPECT_EQ(m.Current(), "A") << "one trigger must fire one transition";
    // Current() alone would miss an extra round trip through B that ended back in A; the number of
    // enters does not.
    EXPECT_EQ(m.listener.Count("enter B HookB"), 1);
}

// A trigger whose transition is held back by another condition is neither used up nor timed out by
// the updates that pass.
TEST(AnimatorTriggerTest, StaysSetUntilATransitionUsesIt) {
    // The trigger only matters together with b; without b it waits, set, for as long as it takes.
    Machine m(Controller(
        R"([{"destination": "B", "conditions": [{"parameter": "t", "mode": "If"}, {"parameter": "b", "mode": "If"}]}])"));
    m.sm.SetTrigger("t");
    m.Step(0.125f, 5);
    EXPECT_EQ(m.Current(), "A");
    EXPECT_TRUE(m.sm.GetBool("t"));
    m.sm.SetBool("b", true);
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "B");
    EXPECT_FALSE(m.sm.GetBool("t"));
}

TEST(AnimatorTriggerTest, IfNotOnATriggerDoesNotConsumeIt) {
    Machine m(Controller(
        R"([{"destination": "B", "conditions": [{"parameter": "b", "mode": "If"}, {"parameter": "t", "mode": "IfNot"}]}])"));
    // With t unset, IfNot on t holds, so b alone completes the pair and A goes to B.
    m.sm.SetBool("b", true);
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "B");
    // Back in A with b still true, so the set trigger is now the only thing that blocks the
    // transition. Three updates later it must still be set, because a condition that failed on it
    // has not used it.
    m.sm.Play("A");
    m.sm.SetTrigger("t");
    m.Step(0.125f, 3);
    EXPECT_EQ(m.Current(), "A");
    EXPECT_TRUE(m.sm.GetBool("t"));
}

// ---- exit times ----

TEST(AnimatorExitTimeTest, WithoutConditionsFiresWhenTheTimeIsReached) {
    // A lasts 2 s, so exit time 0.75 lies at 1.5 s. Steps of 0.5 s give normalised times 0.25, 0.5
    // and 0.75; the third lands exactly on the exit time, which counts as reached.
    Machine m(
        Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 0.75}])", R"({"length": 2})"));
    m.Step(0.5f, 2);  // normalised 0.5
    EXPECT_EQ(m.Current(), "A");
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    m.Step(0.5f);  // 0.75 exactly
    EXPECT_EQ(m.Current(), "B");
}

TEST(AnimatorExitTimeTest, OnALoopItIsOfferedOncePerCycle) {
    // Exit at 0.5 of a loop, only while b holds: b turning true after the half misses this cycle
    // and takes the next one.
    Machine m(Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 0.5,
                              "conditions": [{"parameter": "b", "mode": "If"}]}])"));
    m.Step(0.25f, 3);  // 0.75
    // The second step reached 0.5 while b was false, so that offer is gone. The next two steps, to
    // 1.0 and 1.25, pass no exit point although b now holds; the next one is at 1.5.
    m.sm.SetBool("b", true);
    m.Step(0.25f, 2);  // 1.25: past one, the state keeps counting
    EXPECT_EQ(m.Current(), "A");
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 1.25f);
    m.Step(0.25f);  // 1.5
    EXPECT_EQ(m.Current(), "B");
}

TEST(AnimatorExitTimeTest, OnALoopWithoutConditionsItFiresInTheFirstCycle) {
    Machine m(Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 0.5}])"));
    // Normalised times are 0.375 and then 0.75, so no update ends on 0.5. The check has to look at
    // the span a step covered, not just at where it ended.
    m.Step(0.375f);
    EXPECT_EQ(m.Current(), "A");
    m.Step(0.375f);  // crosses 0.5 inside the step
    EXPECT_EQ(m.Current(), "B");
}

TEST(AnimatorExitTimeTest, OnAOneShotItStaysOpenOncePassed) {
    Machine m(Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 0.5,
                              "conditions": [{"parameter": "b", "mode": "If"}]}])",
                         R"({"length": 1})"));
    // The exit point went by at the second step while b was false. A one-shot has no later cycle
    // to offer it again, so if the passing moment alone counted, the machine could never leave A.
    m.Step(0.25f, 6);  // 1.5: the clip has ended and holds
    EXPECT_EQ(m.Current(), "A");
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 1.5f);
    m.sm.SetBool("b", true);
    m.Step(0.25f);
    EXPECT_EQ(m.Current(), "B");
}

TEST(AnimatorExitTimeTest, ExitTimeAboveOneOnALoopWaitsForThatManyCycles) {
    Machine m(Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 2.5}])"));
    // Four steps reach 2.0 and the next reaches 2.5. If only the fraction of the exit time
    // counted, A would already leave at 0.5, on the first step.
    m.Step(0.5f, 4);
    EXPECT_EQ(m.Current(), "A");
    m.Step(0.5f);
    EXPECT_EQ(m.Current(), "B");
}

// ---- order and any-state ----

TEST(AnimatorTransitionOrderTest, AnyStateComesFirstThenTheStatesOwnInOrder) {
    Machine m(Controller(R"([{"destination": "B", "conditions": [{"parameter": "b", "mode": "If"}]},
                             {"destination": "C", "conditions": [{"parameter": "b", "mode": "If"}]}])",
                         R"({"length": 1, "loop": true})", R"({"length": 1, "loop": true})",
                         R"([{"destination": "C", "conditions": [{"parameter": "t", "mode": "If"}]}])"));
    // All three transitions hold in the same update. Among A's own the first would win and lead to
    // B, so ending in C can only come from the any-state entry.
    m.sm.SetBool("b", true);
    m.sm.SetTrigger("t");
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "C") << "any-state transitions are checked before the state's own";

    // Both conditions read the same bool, so only the order in the array can decide between B and
    // C.
    Machine n(Controller(R"([{"destination": "B", "conditions": [{"parameter": "b", "mode": "If"}]},
                             {"destination": "C", "conditions": [{"parameter": "b", "mode": "If"}]}])"));
    n.sm.SetBool("b", true);
    n.Step(0.125f);
    EXPECT_EQ(n.Current(), "B") << "the first of two transitions that hold wins";
}

TEST(AnimatorTransitionOrderTest, AnyStateSkipsTheCurrentStateUnlessAllowed) {
    const char* toA = R"([{"destination": "A", "conditions": [{"parameter": "b", "mode": "If"}]}])";
    Machine m(Controller("[]", R"({"length": 1, "loop": true})", R"({"length": 1, "loop": true})", toA));
    m.sm.SetBool("b", true);
    // The any-state condition holds in all four updates but points at the state already playing,
    // so A runs on undisturbed: 4 * 0.125 = 0.5.
    m.Step(0.125f, 4);
    EXPECT_EQ(m.listener.Count("enter A HookA"), 1);
    EXPECT_EQ(m.listener.Count("exit A HookA"), 0);
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.5f);

    const char* toSelf =
        R"([{"destination": "A", "canTransitionToSelf": true, "conditions": [{"parameter": "b", "mode": "If"}]}])";
    Machine n(Controller("[]", R"({"length": 1, "loop": true})", R"({"length": 1, "loop": true})", toSelf));
    n.sm.SetBool("b", true);
    n.Step(0.125f, 4);
    // Every update restarts A: a new visit each time.
    EXPECT_EQ(n.listener.Count("enter A HookA"), 5);
    // One fewer than the enters: the first visit and four restarts make five, and the last visit
    // is still open.
    EXPECT_EQ(n.listener.Count("exit A HookA"), 4);
    // A state entered by a transition stands at time 0 at the end of that update; it starts to
    // advance in the next one.
    EXPECT_FLOAT_EQ(n.sm.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

// A running blend cannot be interrupted, not even by an any-state transition whose condition
// holds, and the trigger that asked for it is kept for later.
TEST(AnimatorTransitionOrderTest, NothingElseStartsWhileATransitionRuns) {
    Machine m(Controller(
        R"([{"destination": "B", "duration": 0.5, "conditions": [{"parameter": "b", "mode": "If"}]}])",
        R"({"length": 1, "loop": true})", R"({"length": 1, "loop": true})",
        R"([{"destination": "C", "conditions": [{"parameter": "t", "mode": "If"}]}])"));
    m.sm.SetBool("b", true);
    m.Step(0.125f);
    ASSERT_TRUE(m.sm.IsInTransition(0));
    // From here the any-state transition to C is ready, but the blend from A to B has only just
    // started.
    m.sm.SetTrigger("t");
    m.Step(0.125f);
    EXPECT_TRUE(m.sm.IsInTransition(0));
    EXPECT_EQ(m.sm.GetNextStateInfo(0).name, "B");
    // The blend stood at 0.125 s, so the third of these steps brings it to 0.5 s and makes B
    // current. The fourth leaves room for the jump to C, which has no duration.
    m.Step(0.125f, 4);  // the blend ends, then the waiting trigger takes B to C
    EXPECT_EQ(m.Current(), "C");
    EXPECT_FALSE(m.sm.GetBool("t"));
}

// ---- transitions with a duration, and hooks per visit ----

TEST(AnimatorHookTest, EachVisitGetsOneEnterThenUpdatesThenOneExit) {
    Machine m(Controller(
        R"([{"destination": "B", "duration": 0.5, "conditions": [{"parameter": "t", "mode": "If"}]}])"));
    // The start state is already current after construction, but its enter hook is owed until the
    // first update supplies a listener.
    m.Step(0.125f);
    EXPECT_EQ(m.listener.calls, (std::vector<std::string>{"enter A HookA", "update A HookA"}));
    m.listener.Clear();

    m.sm.SetTrigger("t");
    m.Step(0.125f);
    // The destination is entered as the blend starts; the source stays current.
    EXPECT_EQ(m.listener.calls,
              (std::vector<std::string>{"enter B HookB", "update A HookA", "update B HookB"}));
    EXPECT_TRUE(m.sm.IsInTransition(0));
    EXPECT_EQ(m.Current(), "A");
    EXPECT_EQ(m.sm.GetNextStateInfo(0).name, "B");
    m.listener.Clear();

    // The update that started the blend added nothing to its progress, so three steps give 0.375 s
    // of 0.5 s, which is 0.75.
    m.Step(0.125f, 3);
    EXPECT_TRUE(m.sm.IsInTransition(0));
    EXPECT_NEAR(m.sm.GetTransitionProgress(0), 0.75f, 1e-6f);
    m.Step(0.125f);  // 0.5 s of blend: done
    EXPECT_FALSE(m.sm.IsInTransition(0));
    EXPECT_EQ(m.Current(), "B");
    EXPECT_FALSE(m.sm.GetNextStateInfo(0).valid);
    EXPECT_EQ(m.listener.Count("exit A HookA"), 1);
    // The three updates come from the steps during the blend. The step that completes it exits A
    // without updating it again, while B is updated in all four.
    EXPECT_EQ(m.listener.Count("update A HookA"), 3) << "no update of A after its exit";
    EXPECT_EQ(m.listener.Count("update B HookB"), 4);
    EXPECT_EQ(m.listener.calls.back(), "update B HookB");
    // B was entered 0.5 s ago and has played since.
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.5f);

    m.listener.Clear();
    // With the blend over, a step yields a single update call, for B alone; nothing of A lingers.
    m.Step(0.125f, 4);
    EXPECT_EQ(m.listener.calls, std::vector<std::string>(4, "update B HookB"));
}

TEST(AnimatorHookTest, NormalisedDurationIsAFractionOfTheSourceLength) {
    Machine m(Controller(R"([{"destination": "B", "duration": 0.25, "fixedDuration": false,
                              "conditions": [{"parameter": "b", "mode": "If"}]}])",
                         R"({"length": 2, "loop": true})"));
    // The duration is 0.25 of A's 2 s, so the blend takes 0.5 s.
    m.sm.SetBool("b", true);
    m.Step(0.25f);  // starts
    m.Step(0.25f);
    // The starting update counts for nothing, so 0.25 s have been blended. Had 0.25 been read as
    // seconds, the blend would be over at this point.
    EXPECT_TRUE(m.sm.IsInTransition(0));
    m.Step(0.25f);  // 0.5 s = 0.25 of A's 2 s
    EXPECT_FALSE(m.sm.IsInTransition(0));
    EXPECT_EQ(m.Current(), "B");
}

TEST(AnimatorHookTest, HooksThatWriteParametersDriveTheNextChecks) {
    // Like a shoot-end hook: B's exit clears the int that took A to B.
    Machine m(Controller(
        R"([{"destination": "B", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 1}]}])",
        R"({"length": 1, "loop": true})", R"({"length": 0.5})", "[]",
        R"([{"destination": "A", "hasExitTime": true, "exitTime": 1}])"));
    // Records calls as usual and also writes a parameter back into the machine that is calling it,
    // so setters have to work in the middle of an Update.
    struct ShootEnd : RecordingListener {
        // Not owned. It must be set before the first Update, because OnStateExit uses it without a
        // null check.
        AnimatorStateMachine* sm = nullptr;
        // Records first, then clears i when B is left. Without that write the condition i == 1
        // would still hold in A and send it straight back to B.
        void OnStateExit(int l, const AnimatorStateInfo& s, const StateHook& h) override {
            RecordingListener::OnStateExit(l, s, h);
            if (h.className == "HookB") sm->SetInteger("i", 0);
        }
    } hooks;
    hooks.sm = &m.sm;
    m.sm.SetInteger("i", 1);
    // Calls Update directly because Machine::Step would pass its own listener. The first update
    // enters B, whose 0.5 s take four more, so A is back at the fifth. The other seven would enter
    // B again if i were still 1.
    for (int n = 0; n < 12; ++n) m.sm.Update(0.125f, hooks);
    EXPECT_EQ(m.Current(), "A");
    EXPECT_EQ(m.sm.GetInteger("i"), 0);
    EXPECT_EQ(hooks.Count("enter B HookB"), 1);
}

// ---- Play and CrossFade ----

TEST(AnimatorPlayTest, JumpsAtOnceAndOwesTheHooksToTheNextUpdate) {
    Machine m(Controller("[]"));
    m.Step(0.125f);
    m.listener.Clear();
    // Layer -1 leaves the search for the state to the machine, and 0.5 is the normalised time to
    // start at.
    ASSERT_TRUE(m.sm.Play("B", -1, 0.5f));
    EXPECT_EQ(m.Current(), "B");
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    // Play has no listener to call, so the exit of A and the enter of B wait for the next Update,
    // although B is already current.
    EXPECT_TRUE(m.listener.calls.empty());
    m.Step(0.125f);
    EXPECT_EQ(m.listener.calls,
              (std::vector<std::string>{"exit A HookA", "enter B HookB", "update B HookB"}));
    // The update that delivers the owed enter also advances the state: 0.5 + 0.125 / 1 s = 0.625.
    // A state entered by a transition during an update stays at 0 instead.
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.625f);
}

TEST(AnimatorPlayTest, AcceptsTheFullPathAndALayerIndex) {
    Machine m(Controller("[]"));
    // A full path is the layer name, a dot and the state name. IsName accepts both this and the
    // short form, while the two hashes stay separate, one for each form.
    EXPECT_TRUE(m.sm.Play("Base Layer.C", 0));
    EXPECT_EQ(m.Current(), "C");
    EXPECT_TRUE(m.sm.GetCurrentStateInfo(0).IsName("Base Layer.C"));
    EXPECT_TRUE(m.sm.GetCurrentStateInfo(0).IsName("C"));
    EXPECT_EQ(m.sm.GetCurrentStateInfo(0).nameHash, NameHash("C"));
    EXPECT_EQ(m.sm.GetCurrentStateInfo(0).fullPathHash, NameHash("Base Layer.C"));
    EXPECT_TRUE(m.sm.HasState("C"));
    EXPECT_FALSE(m.sm.HasState("Dive"));
}

TEST(AnimatorPlayTest, UnknownStateIsLoggedOnceAndIgnored) {
    Machine m(Controller("[]"));
    // The same unknown name twice gives one log line. The call with layer 3, on a controller that
    // has a single layer, is a different problem and gives the second.
    EXPECT_FALSE(m.sm.Play("Dive"));
    EXPECT_FALSE(m.sm.Play("Dive"));
    EXPECT_FALSE(m.sm.Play("A", 3));
    // Rejected calls leave the current state untouched, and that state is readable before any
    // update has run.
    EXPECT_EQ(m.Current(), "A");
    ASSERT_EQ(m.logs.size(), 2u);
    EXPECT_NE(m.logs[0].find("\"Dive\""), std::string::npos);
}

TEST(AnimatorPlayTest, PlayingDuringATransitionEndsBothVisits) {
    Machine m(Controller(
        R"([{"destination": "B", "duration": 1, "conditions": [{"parameter": "b", "mode": "If"}]}])"));
    m.sm.SetBool("b", true);
    m.Step(0.125f);
    ASSERT_TRUE(m.sm.IsInTransition(0));
    m.listener.Clear();
    // Both A and B have had their enter, so both are owed an exit, the source first. The
    // transition itself ends at once, before those hooks are delivered.
    m.sm.Play("C");
    EXPECT_FALSE(m.sm.IsInTransition(0));
    m.Step(0.125f);
    EXPECT_EQ(m.listener.calls,
              (std::vector<std::string>{"exit A HookA", "exit B HookB", "enter C HookC", "update C HookC"}));
}

TEST(AnimatorPlayTest, PlayingTheCurrentStateStartsANewVisit) {
    Machine m(Controller("[]"));
    m.Step(0.25f, 2);
    m.sm.Play("A");
    // Play put A back to time 0 from 0.5, so one step leaves it at 0.25. The old visit's exit and
    // the new visit's enter are both delivered in this update.
    m.Step(0.25f);
    EXPECT_EQ(m.listener.Count("enter A HookA"), 2);
    EXPECT_EQ(m.listener.Count("exit A HookA"), 1);
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.25f);
}

TEST(AnimatorPlayTest, CrossFadeBlendsFromTheCurrentState) {
    Machine m(Controller("[]"));
    m.Step(0.125f);
    ASSERT_TRUE(m.sm.CrossFade("B", 0.25f));
    // CrossFade starts the blend outside an update, so the first step already moves it forward:
    // 0.125 s and then 0.25 s, finished in two steps. A transition found during an update needs
    // one more, because its starting step adds nothing.
    EXPECT_TRUE(m.sm.IsInTransition(0));
    EXPECT_EQ(m.Current(), "A");
    m.Step(0.125f);
    EXPECT_TRUE(m.sm.IsInTransition(0));
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "B");
    EXPECT_EQ(m.listener.Count("enter B HookB"), 1);
    EXPECT_EQ(m.listener.Count("exit A HookA"), 1);
}

TEST(AnimatorPlayTest, PlayFromAHookTakesEffectWithoutAnUpdateBeforeTheEnter) {
    Machine m(Controller(R"([{"destination": "B", "conditions": [{"parameter": "b", "mode": "If"}]}])"));
    // Sends the machine on to C from inside the enter hook of B, while Update is still running.
    // The name check keeps the enter of C from calling Play again.
    struct Redirect : RecordingListener {
        AnimatorStateMachine* sm = nullptr;
        void OnStateEnter(int l, const AnimatorStateInfo& s, const StateHook& h) override {
            RecordingListener::OnStateEnter(l, s, h);
            if (s.name == "B") sm->Play("C");
        }
    } hooks;
    hooks.sm = &m.sm;
    m.sm.SetBool("b", true);
    // A single update carries all five calls. B's enter runs while the switch from A is still in
    // progress, so the redirect finds two open visits and closes both before entering C. None of
    // the three states gets an update call.
    m.sm.Update(0.125f, hooks);
    EXPECT_EQ(m.Current(), "C");
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"enter A HookA", "enter B HookB", "exit A HookA",
                                                     "exit B HookB", "enter C HookC"}));
    hooks.Clear();
    // Only an update is left: the enter of C was delivered in the previous call and must not be
    // repeated.
    m.sm.Update(0.125f, hooks);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"update C HookC"}));
}

TEST(AnimatorPlayTest, ResetReturnsToDefaultsAndEndsTheVisit) {
    Machine m(Controller("[]"));
    m.sm.SetFloat("mult", 3.0f);
    m.sm.SetTrigger("t");
    m.sm.Play("C");
    // Lets C's enter be delivered, so that Reset has an open visit to end.
    m.Step(0.125f);
    // Parameters and the current state go back at once. Like Play, Reset has no listener, so C's
    // exit and the new enter of A come with the next update.
    m.sm.Reset();
    EXPECT_EQ(m.Current(), "A");
    EXPECT_FLOAT_EQ(m.sm.GetFloat("mult"), 1.0f);
    EXPECT_FALSE(m.sm.GetBool("t"));
    m.listener.Clear();
    m.Step(0.125f);
    EXPECT_EQ(m.listener.calls,
              (std::vector<std::string>{"exit C HookC", "enter A HookA", "update A HookA"}));
}

// ---- key-frame events ----

constexpr const char* kEventClip = R"({"length": 1, "loop": true, "events": [
    {"time": 0.75, "method": "Late", "string": "x"},
    {"time": 0, "method": "Start"},
    {"normalizedTime": 0.25, "method": "Quarter", "int": 7}]})";

TEST(AnimatorEventTest, SmallStepsFireEachEventInOrderAndAgainEveryLoop) {
    Machine m(Controller("[]", kEventClip));
    // The clip lists its events out of time order, yet they fire by time: 0, 0.25, 0.75. The ninth
    // step starts the second loop's run, and Start has by then fired again at 1.0.
    m.Step(0.125f, 9);  // to 1.125
    EXPECT_EQ(m.listener.Only("event "),
              (std::vector<std::string>{"event Start", "event Quarter 7", "event Late 'x'", "event Start"}));
}

TEST(AnimatorEventTest, OneHugeStepFiresEveryCrossing) {
    Machine m(Controller("[]", kEventClip));
    // The step covers 0 to 3.5. Start falls at 0, 1, 2 and 3, Quarter at 0.25, 1.25, 2.25 and
    // 3.25, and Late at 0.75, 1.75 and 2.75: 4 + 4 + 3 = 11 events, sorted by time across loops
    // rather than grouped by event.
    m.Step(3.5f);  // three whole loops and a half
    EXPECT_EQ(m.listener.Count("event Start"), 4);
    EXPECT_EQ(m.listener.Count("event Quarter 7"), 4);
    EXPECT_EQ(m.listener.Count("event Late 'x'"), 3);
    std::vector<std::string> events = m.listener.Only("event ");
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[3], "event Start");  // the second loop begins after the first one's Late
    EXPECT_EQ(events[2], "event Late 'x'");
}

TEST(AnimatorEventTest, OneShotClipFiresEachEventOnce) {
    Machine m(Controller(
        "[]", R"({"length": 1, "events": [{"time": 0, "method": "Begin"}, {"time": 1, "method": "End"}]})"));
    // Runs far past the 1 s clip in one step. Events at both ends of the clip fire, and neither
    // this step nor the four after it wraps round to fire them again.
    m.Step(5.0f);
    m.Step(0.5f, 4);
    EXPECT_EQ(m.listener.Only("event "), (std::vector<std::string>{"event Begin", "event End"}));
}

TEST(AnimatorEventTest, AnEventAtTheExactStepBoundaryFiresOnce) {
    Machine m(Controller("[]", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Mid"}]})"));
    // A step includes the time it ends on and excludes the time it starts from. The event at 0.5
    // therefore belongs to the step that arrives there, not also to the one that leaves it.
    m.Step(0.25f, 2);  // lands on 0.5
    EXPECT_EQ(m.listener.Count("event Mid"), 1);
    m.Step(0.25f);
    EXPECT_EQ(m.listener.Count("event Mid"), 1);
}

TEST(AnimatorEventTest, BothSidesOfATransitionFireSourceFirst) {
    Machine m(Controller(
        R"([{"destination": "B", "duration": 1, "conditions": [{"parameter": "b", "mode": "If"}]}])",
        R"({"length": 1, "loop": true, "events": [{"time": 0.5, "method": "SourceHalf"}]})",
        R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "DestStart"},
                                                                    {"time": 0.25, "method": "DestQuarter"}]})"));
    m.Step(0.25f);
    m.sm.SetBool("b", true);
    m.Step(0.125f);  // A at 0.375; transition starts, B entered at 0
    // B has not advanced yet, but its event at time 0 fires in the very update that enters it.
    EXPECT_EQ(m.listener.Only("event "), (std::vector<std::string>{"event DestStart"}));
    m.listener.Clear();
    // A goes from 0.375 to 0.625 and B from 0 to 0.25. The source's events come first as a group,
    // although B's event has the earlier clip time.
    m.Step(0.25f);  // A crosses 0.5, B crosses 0.25
    EXPECT_EQ(m.listener.Only("event "), (std::vector<std::string>{"event SourceHalf", "event DestQuarter"}));
}

TEST(AnimatorEventTest, EventAtTimeZeroFiresWhenPlayedEvenFrozen) {
    Machine m(Controller(
        "[]", R"({"length": 1, "loop": true})",
        R"({"length": 1, "events": [{"time": 0, "method": "Open"}, {"time": 0.5, "method": "Half"}]})"));
    // With speed 0 no time passes, so an event at time 0 has to come from entering the state. Ten
    // updates that all stand at 0 must still fire it once only.
    m.sm.speed = 0.0f;
    m.sm.Play("B");
    m.Step(0.125f, 10);
    EXPECT_EQ(m.listener.Only("event "), (std::vector<std::string>{"event Open"}));
}

// ---- speed ----

struct SpeedCase {
    const char* name;
    // The three factors multiply, and A needs 1 s at 0.125 s a step, so updatesToExit is 8 divided
    // by their product. AllCombined gives 2 * 2 * 0.5 = 2, hence 4 updates; MultiplierHalf gives
    // 0.5, hence 16.
    float animatorSpeed;
    float stateSpeed;
    float multiplier;
    int updatesToExit;  // steps of 0.125 s until A (1 s, exit at 1) hands over to B
};

// Measures how the three speed factors combine by counting the updates A needs to reach its end.
class AnimatorSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(AnimatorSpeedTest, ScalesTheTimeToReachTheExit) {
    const SpeedCase& c = GetParam();
    std::string clip = R"({"length": 1})";
    std::string json = Controller(R"([{"destination": "B", "hasExitTime": true, "exitTime": 1}])", clip);
    // Adds the speed fields to state A by text replacement, so the searched text must match what
    // Controller writes, spacing included.
    json = test::Replace(
        json, R"("name": "A",)",
        R"("name": "A", "speedParameter": "mult", "speed": )" + std::to_string(c.stateSpeed) + ",");
    Machine m(json);
    m.sm.speed = c.animatorSpeed;
    m.sm.SetFloat("mult", c.multiplier);
    // Stops one update short and then takes the last one, so being a single step early or late
    // fails the test.
    m.Step(0.125f, c.updatesToExit - 1);
    EXPECT_EQ(m.Current(), "A");
    m.Step(0.125f);
    EXPECT_EQ(m.Current(), "B");
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{"Normal", 1, 1, 1, 8},
                                           SpeedCase{"AnimatorDouble", 2, 1, 1, 4},
                                           SpeedCase{"StateDouble", 1, 2, 1, 4},
                                           SpeedCase{"MultiplierHalf", 1, 1, 0.5f, 16},
                                           SpeedCase{"AllCombined", 2, 2, 0.5f, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AnimatorSpeedFreezeTest, SpeedZeroStopsTimeEventsAndTransitions) {
    Machine m(Controller(R"([{"destination": "B", "conditions": [{"parameter": "b", "mode": "If"}]}])",
                         R"({"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Half"}]})"));
    m.Step(0.25f);
    m.sm.speed = 0.0f;
    m.sm.SetBool("b", true);
    m.Step(0.25f, 20);
    EXPECT_EQ(m.Current(), "A");
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(m.listener.Count("event Half"), 0);
    // One update before the freeze and twenty during it: hooks keep running at speed 0, while
    // time, events and transitions stand still.
    EXPECT_EQ(m.listener.Count("update A HookA"), 21) << "a frozen state is still current";
    m.sm.speed = 1.0f;
    // A moves from 0.25 to 0.5. Its event there still fires, although the waiting transition takes
    // the machine out of A in the same update.
    m.Step(0.25f);
    EXPECT_EQ(m.Current(), "B");
    EXPECT_EQ(m.listener.Count("event Half"), 1);
}

TEST(AnimatorSpeedFreezeTest, FrozenTransitionDoesNotProgress) {
    Machine m(Controller(
        R"([{"destination": "B", "duration": 0.5, "conditions": [{"parameter": "b", "mode": "If"}]}])"));
    m.sm.SetBool("b", true);
    m.Step(0.125f);
    // The first update started the blend; this one brings it to 0.125 s of 0.5 s, or 0.25. Five
    // frozen updates of 1 s each must leave it there.
    m.Step(0.125f);
    m.sm.speed = 0.0f;
    m.Step(1.0f, 5);
    EXPECT_TRUE(m.sm.IsInTransition(0));
    EXPECT_NEAR(m.sm.GetTransitionProgress(0), 0.25f, 1e-6f);
}

// ---- parameters ----

TEST(AnimatorParameterTest, DefaultsUnknownNamesAndWrongTypes) {
    Machine m(Controller("[]"));
    EXPECT_FLOAT_EQ(m.sm.GetFloat("mult"), 1.0f);
    m.sm.SetInteger("i", 4);
    m.sm.SetFloat("i", 9.0f);  // wrong type: ignored
    EXPECT_EQ(m.sm.GetInteger("i"), 4);
    m.sm.SetBool("Runn", true);
    m.sm.SetBool("Runn", true);
    // Reading an unknown bool gives false. Neither this nor the HasParameter question below adds a
    // third log line.
    EXPECT_FALSE(m.sm.GetBool("Runn"));
    EXPECT_TRUE(m.sm.HasParameter("t"));
    EXPECT_FALSE(m.sm.HasParameter("Runn"));
    // Two distinct problems, each reported once.
    ASSERT_EQ(m.logs.size(), 2u);
    EXPECT_NE(m.logs[0].find("\"i\" is a int, not a float"), std::string::npos) << m.logs[0];
    EXPECT_NE(m.logs[1].find("\"Runn\" does not exist"), std::string::npos) << m.logs[1];
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the line begins with the controller's source name.
    EXPECT_EQ(m.logs[1].rfind("test.json: ", 0), 0u);
}

// ---- layers ----

TEST(AnimatorLayerTest, LayersRunSideBySide) {
    Machine m(R"({
      "parameters": [{"name": "hit", "type": "trigger"}],
      "layers": [
        {"name": "Base Layer", "states": [{"name": "Walk", "clip": {"length": 1, "loop": true}}]},
        {"name": "Upper", "weight": 0.5, "defaultState": "Rest", "states": [
          {"name": "Flinch", "clip": {"length": 0.5},
           "transitions": [{"destination": "Rest", "hasExitTime": true, "exitTime": 1}]},
          {"name": "Rest", "clip": {"length": 1, "loop": true},
           "transitions": [{"destination": "Flinch", "conditions": [{"parameter": "hit", "mode": "If"}]}]}
        ]}
      ]
    })");
    EXPECT_EQ(m.sm.LayerCount(), 2);
    EXPECT_EQ(m.sm.GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(m.sm.GetLayerWeight(1), 0.5f);
    // Upper lists Flinch first, but its defaultState makes Rest the starting state, and that is
    // visible before any update.
    EXPECT_EQ(m.sm.GetCurrentStateInfo(1).name, "Rest");
    EXPECT_EQ(m.sm.GetCurrentStateInfo(1).fullPath, "Upper.Rest");
    m.sm.SetTrigger("hit");
    m.Step(0.25f);
    EXPECT_EQ(m.sm.GetCurrentStateInfo(1).name, "Flinch");
    // Parameters are shared by all layers, but only Upper has a transition on hit, so Base Layer
    // plays on.
    EXPECT_EQ(m.sm.GetCurrentStateInfo(0).name, "Walk");
    EXPECT_TRUE(m.sm.HasState("Flinch", 1));
    // With a layer given, only that layer is searched, even though another one has the state.
    EXPECT_FALSE(m.sm.HasState("Flinch", 0));
    EXPECT_TRUE(m.sm.Play("Flinch"));  // layer -1 finds it on the second layer
    EXPECT_FLOAT_EQ(m.sm.GetCurrentStateInfo(1).normalizedTime, 0.0f);
}

// ---- pose ----

constexpr const char* kPoseController = R"({
  "parameters": [{"name": "go", "type": "bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Raise", "clip": {"length": 1, "tracks": [
        {"path": "Body/Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}],
                             "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]},
     "transitions": [{"destination": "Spin", "duration": 1, "conditions": [{"parameter": "go", "mode": "If"}]}]},
    {"name": "Spin", "clip": {"length": 1, "loop": true, "tracks": [
        {"path": "Body/Arm", "position": [{"time": 0, "value": [4, 0, 0]}]},
        {"path": "Head", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]}}
  ]}]
})";

TEST(AnimatorPoseTest, SamplesTheCurrentStateAndBlendsIntoTheNext) {
    Machine m(kPoseController);
    // Body/Arm is keyed by two clips but listed once. The position in this list is also the index
    // into Pose() and the one SetRestPose takes.
    const std::vector<std::string>& paths = m.sm.Controller().TrackPaths();
    ASSERT_EQ(paths, (std::vector<std::string>{"Body/Arm", "Head"}));
    m.Step(0.5f);
    const std::vector<TrackPose>& pose = m.sm.Pose();
    // There is an entry for each track path, driven or not; channels tells which of its values
    // count.
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_EQ(pose[0].path, "Body/Arm");
    EXPECT_EQ(pose[0].channels, kPosePosition | kPoseRotation);
    EXPECT_NEAR(pose[0].position.y, 1.0f, 1e-5f);
    // Rotation keys are Euler angles in degrees: halfway between 0 and 90 about y is 45.
    EXPECT_NEAR(Quaternion::Angle(pose[0].rotation, Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_EQ(pose[1].channels, 0) << "no clip of the current state drives the head";

    m.sm.SetBool("go", true);
    m.Step(0.5f);  // Raise at 1.0 (arm at y 2); the blend into Spin starts
    m.Step(0.5f);  // halfway: Raise holds (0, 2, 0), Spin has (4, 0, 0)
    const std::vector<TrackPose>& mid = m.sm.Pose();
    // At half blend the two positions average: (0, 2, 0) and (4, 0, 0) give (2, 1, 0).
    EXPECT_NEAR(mid[0].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(mid[0].position.y, 1.0f, 1e-5f);
    // Rotation is keyed on one side only: it keeps Raise's value.
    EXPECT_NEAR(Quaternion::Angle(mid[0].rotation, Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    // Only Spin keys the head and no rest pose is set, so there is nothing to blend with: the
    // scale is Spin's own value, 1 + 0.5 * 2 = 2, not weakened by the half-finished blend.
    EXPECT_EQ(mid[1].channels, kPoseScale);
    EXPECT_NEAR(mid[1].scale.x, 2.0f, 1e-5f);  // Spin at 0.5 of its scale track
}

TEST(AnimatorPoseTest, RestPoseFillsChannelsAClipDoesNotKey) {
    Machine m(kPoseController);
    m.sm.SetRestPose(0, {0, 0, 0}, Quaternion::identity(), {1, 1, 1});
    m.sm.Play("Spin");
    m.sm.SetBool("go", false);
    m.Step(0.25f);
    const std::vector<TrackPose>& pose = m.sm.Pose();
    // Spin keys only the arm's position. Rotation and scale count as driven as well because the
    // rest pose supplies them, while x stays at the clip's 4.
    EXPECT_EQ(pose[0].channels, kPosePosition | kPoseRotation | kPoseScale);
    EXPECT_NEAR(pose[0].position.x, 4.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(pose[0].rotation, Quaternion::identity()), 0.0f, 0.01f);
}

// Base animates the arm in Raise only; the Upper layer (full weight) never animates it.
constexpr const char* kRestController = R"({
  "layers": [
    {"name": "Base", "states": [
      {"name": "Raise", "clip": {"length": 1, "tracks": [
          {"path": "Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}},
      {"name": "Rest", "clip": {"length": 1, "loop": true}}]},
    {"name": "Upper", "weight": 1, "states": [
      {"name": "Nod", "clip": {"length": 1, "loop": true, "tracks": [
          {"path": "Head", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}}]}
  ]
})";

TEST(AnimatorPoseTest, RestedChildReturnsToRestInStatesOfItsLayerThatDoNotAnimateIt) {
    Machine m(kRestController);
    ASSERT_EQ(m.sm.Controller().TrackPaths(), (std::vector<std::string>{"Arm", "Head"}));
    // Index 0 is Arm. The rest position has x = 1, a value that no key of the arm uses, so a
    // return to rest cannot be mistaken for the clip's first key.
    m.sm.SetRestPose(0, {1, 0, 0}, Quaternion::identity(), {1, 1, 1});
    m.Step(0.5f);
    // The Upper layer never animates the arm, so its full weight does not force the arm to rest.
    EXPECT_NEAR(m.sm.Pose()[0].position.y, 1.0f, 1e-5f);
    // Moves only the Base layer, where Rest is found; Upper keeps playing Nod.
    m.sm.Play("Rest");
    m.Step(0.1f);
    const std::vector<TrackPose>& pose = m.sm.Pose();
    // Base's Rest does not key the arm, so the arm goes back to rest.
    EXPECT_EQ(pose[0].channels, kPosePosition | kPoseRotation | kPoseScale);
    EXPECT_NEAR(pose[0].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(pose[0].position.y, 0.0f, 1e-5f);
    // Without a rest pose, a state that does not animate a child leaves it alone.
    Machine bare(kRestController);
    // Same controller and same state, but without SetRestPose there is nothing to return to, so no
    // channel of the arm is written.
    bare.sm.Play("Rest");
    bare.Step(0.1f);
    EXPECT_EQ(bare.sm.Pose()[0].channels, 0);
}

}  // namespace
}  // namespace velkor::anim

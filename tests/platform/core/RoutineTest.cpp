/*
 * Drives coroutines and delayed calls by name through headless frames and checks on which frame
 * they resume, fire or end. Routines append to a list of marks after their waits, so the list
 * shows both how far they got and in what order. The fixture fixes the frame rate at 30, which
 * turns seconds into frame counts: 2 s is 60 frames. Checks on timed waits leave a frame of slack
 * around the due frame, so float rounding of the summed time doesn't matter.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Time.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

class Waiter : public Component {
   public:
    std::vector<std::string> marks;
    Routine GameSeconds(float s) {
        marks.push_back("begin");
        co_await WaitForSeconds(s);
        marks.push_back("game");
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back("real");
    }
    // The mark follows the wait, so Frames(2) writes nothing when started, frame0 in the first
    // frame and frame1 in the second.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            marks.push_back("frame" + std::to_string(i));
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        marks.push_back("eof");
    }
    // The routine keeps the pointer and reads through it at each check, so the bool must outlive
    // the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        marks.push_back("until");
    }
    Routine Outer() {
        // Awaiting the handle suspends this routine until the inner one has finished.
        co_await StartCoroutine(Frames(2));
        marks.push_back("outer");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            marks.push_back("tick");
        }
    }
    Routine StopsItself() {
        co_await NextFrame{};
        marks.push_back("before");
        // Stopping doesn't cut the body short here. It runs on to the next co_await and is not
        // resumed from there.
        StopAllCoroutines();
        co_await NextFrame{};
        marks.push_back("after");
    }
};

class Routines : public ::testing::Test {
   protected:
    void SetUp() override {
        // Sets how much time one headless step covers. The frame counts in the tests depend on it.
        Application::targetFrameRate = 30;
        go = GameObject::Create("w");
        w = go->AddComponent<Waiter>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // First, so it outlives the runtime: the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    // Both pointers refer to objects living in the runtime, so they are good only until the object
    // is destroyed.
    GameObject* go = nullptr;
    Waiter* w = nullptr;
};

TEST_F(Routines, GameTimeWaitStopsWhileTimeScaleIsZeroAndRealTimeWaitDoesNot) {
    w->StartCoroutine(w->GameSeconds(2.0f));
    w->StartCoroutine(w->RealSeconds(2.0f));
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    Time::timeScale = 0.0f;
    Frames(90);  // 3 s of real time
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale = 1.0f;
    // No game time passed during the 90 frames at scale zero, so the full 60 frames are still to
    // go: 59 are too few, and two more make 61.
    Frames(59);
    EXPECT_EQ(w->marks.size(), 2u);
    Frames(2);
    EXPECT_EQ(w->marks.back(), "game");
}

TEST_F(Routines, NextFrameEndOfFrameUntilAndNested) {
    bool flag = false;
    w->StartCoroutine(w->Outer());
    w->StartCoroutine(w->EndOfFrame());
    w->StartCoroutine(w->Until(&flag));
    Frames(1);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"frame0", "eof"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"frame0", "eof", "frame1", "until"}));
    // The inner routine ended in the second frame, but the outer one is resumed in the third.
    Frames(1);
    EXPECT_EQ(w->marks.back(), "outer");
}

TEST_F(Routines, StopOneStopAllAndStoppingFromInside) {
    RoutineHandle a = w->StartCoroutine(w->Forever());
    Frames(2);
    EXPECT_EQ(w->marks.size(), 2u);
    w->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    Frames(2);
    EXPECT_EQ(w->marks.size(), 2u);
    w->marks.clear();
    w->StartCoroutine(w->StopsItself());
    w->StartCoroutine(w->Forever());
    // StopsItself was started first and resumes first, so it stops Forever before that has written
    // a single tick.
    Frames(3);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"before"}));
}

TEST_F(Routines, EndWithTheirOwnersDeactivationOrDestruction) {
    w->StartCoroutine(w->Forever());
    Frames(1);
    go->SetActive(false);
    go->SetActive(true);
    // Switching the object back on doesn't revive the routine: the one mark from before the
    // deactivation stays the only one.
    Frames(2);
    EXPECT_EQ(w->marks.size(), 1u);
    w->StartCoroutine(w->Forever());
    Destroy(go);
    Frames(2);
    // The component goes with its object, so the runtime is asked here and not w.
    EXPECT_EQ(rt.Routines().RunningCount(), 0u);
}

TEST_F(Routines, RoutineOnInactiveObjectDoesNotStart) {
    go->SetActive(false);
    RoutineHandle h = w->StartCoroutine(w->Forever());
    EXPECT_FALSE(h.IsRunning());
    (void)Debug::TakeLines();
}

class Invoker : public Component {
   public:
    int fired = 0;
    // Invoke is given a name and not a function, so the method has to be reflected to be found.
    static void Reflect(TypeBuilder<Invoker>& t) { t.Method("Fire", &Invoker::Fire); }
    void Fire() { ++fired; }
};

TEST_F(Routines, InvokeByNameInGameTimeAndRepeating) {
    TypeRegistry::Register<Invoker>("Invoker");
    auto* inv = go->AddComponent<Invoker>();
    inv->Invoke("Fire", 0.5f);
    EXPECT_TRUE(inv->IsInvoking("Fire"));
    // 0.5 s is 15 frames: nothing may fire after 14, and the call must have come after 16.
    Frames(14);
    EXPECT_EQ(inv->fired, 0);
    Frames(2);
    EXPECT_EQ(inv->fired, 1);
    EXPECT_FALSE(inv->IsInvoking("Fire"));
    inv->InvokeRepeating("Fire", 0.0f, 1.0f);
    // 61 frames are just over 2 s. With no initial delay the calls fall at 0, 1 and 2 s, which
    // makes three more on top of the first one.
    Frames(61);
    EXPECT_EQ(inv->fired, 4);
    inv->CancelInvoke("Fire");
    Frames(60);
    EXPECT_EQ(inv->fired, 4);
    // The error is expected, so it is kept off the test output while its line is still collected.
    Debug::SetEcho(false);
    inv->Invoke("NoSuchMethod", 0.0f);
    Frames(1);
    auto lines = Debug::TakeLines();
    Debug::SetEcho(true);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("NoSuchMethod"), std::string::npos);
}

}  // namespace

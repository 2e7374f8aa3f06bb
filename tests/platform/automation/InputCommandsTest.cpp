/*
 * Drives UI controls through automation scripts and checks that the scene reacts as it would to a
 * finger. The fixture registers types and commands, loads a small canvas scene into its own
 * Runtime and steps one frame; the tests then pass script text to Run. Run replaces lines with the
 * JSON that was printed and returns the exit code, 0 when the script went through and 2 when a
 * line was refused. The click count and a held stick live in the scene, so they carry over from
 * one Run to the next within a test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/InputCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/automation/ScriptRun.h"

using namespace velkor;

namespace {

class Counter : public Component {
   public:
    int clicks = 0;
    static void Reflect(TypeBuilder<Counter>& t) {
        t.Field("clicks", &Counter::clicks).Method("Bump", &Counter::Bump);
    }
    void Bump() { ++clicks; }
};

// A canvas with a button bound to a counter and a floating stick in the lower-left quarter.
class InputCommands : public ::testing::Test {
   protected:
    void SetUp() override {
        // Registration has to come before the load, because the scene text names component types
        // such as Counter and Button by string.
        RegisterUiTypes();
        TypeRegistry::Register<Counter>("Counter");
        RegisterInputCommands();
        Screen::Reset();
        SceneLoader::LoadTextInto(R"({ "objects": [
            { "name": "Counter", "components": [ { "type": "Counter" } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
              { "name": "Play", "components": [
                  { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120] },
                  { "type": "Image" },
                  { "type": "Button", "onClick": [ { "target": "/Counter:Counter", "method": "Bump" } ] } ] },
              { "name": "Stick", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 600] },
                  { "type": "Image" },
                  { "type": "FloatingJoystick", "background": "/Canvas/Stick/Base:RectTransform",
                    "handle": "/Canvas/Stick/Base/Knob:RectTransform" } ],
                "children": [ { "name": "Base", "components": [
                    { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ],
                  "children": [ { "name": "Knob", "components": [
                    { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" } ] } ] } ] } ] } ] })",
                                  "input", rt.ActiveScene());
        rt.StepHeadless();
    }
    int Run(const std::string& script) { return velkor::testing::RunScript(rt, script, lines); }
    Runtime rt;
    std::vector<Json> lines;
};

TEST_F(InputCommands, ClickAndTouchReachTheButtonLikeAFinger) {
    // The click command brings the count to 1 and the press and release at 960 540 bring it to 2.
    // The last touch, at 100 100, falls outside the 300 by 120 button at the canvas centre, so the
    // count stays at 2.
    EXPECT_EQ(
        Run("click /Canvas/Play\nframes 1\nexpect @Counter.clicks == 1\n"
            "touch down 1 960 540\nframes 1\ntouch up 1 960 540\nframes 1\nexpect @Counter.clicks == 2\n"
            "touch down 2 100 100\nframes 1\ntouch up 2 100 100\nframes 1\nexpect @Counter.clicks == 2\n"),
        0)
        << lines.back().dump();
}

TEST_F(InputCommands, StickHoldsItsValueUntilReleased) {
    // The second stick command moves the value from 0.5 to -1 with no release in between, and the
    // release takes it back to 0.
    EXPECT_EQ(
        Run("stick /Canvas/Stick 0.5 -0.25\nframes 2\n"
            "expect /Canvas/Stick:FloatingJoystick.Horizontal == 0.5\n"
            "expect /Canvas/Stick:FloatingJoystick.Vertical == -0.25\n"
            "stick /Canvas/Stick -1 0\nframes 1\nexpect /Canvas/Stick:FloatingJoystick.Horizontal == -1\n"
            "release /Canvas/Stick\nframes 1\nexpect /Canvas/Stick:FloatingJoystick.Horizontal == 0\n"),
        0);
    for (const auto& l : lines) {
        if (l.contains("ok")) {
            EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
        }
    }
    EXPECT_EQ(Run("release /Canvas/Stick\n"), 2);  // not held
    EXPECT_EQ(Run("click /Counter\n"), 2);         // not a UI element
}

TEST_F(InputCommands, NumbersBeyondAnyScreenOrFingerAreRefused) {
    // Each line runs as a script of its own, since an error ends the run and would hide the lines
    // after it. 1e39 is past the largest float, about 3.4e38.
    for (const char* line :
         {"touch down 1e300 10 10", "touch down 100 10 10", "touch down 1.5 10 10", "touch down 1 1e39 10",
          "touch move 1 10 -1e7", "stick /Canvas/Stick 1e39 0", "stick /Canvas/Stick 0 nan"}) {
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line;
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines[0].contains("error")) << line;
    }
    // Finger 99 is accepted while 100 is refused above, which pins the upper bound.
    EXPECT_EQ(Run("touch down 99 10 10\ntouch up 99 10 10\n"), 0);
}

}  // namespace

// The mouse, controller and focus commands: each reaches its table as the window would feed it,
// and a wrong use is a script error naming what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/InputCommands.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/ui/Screen.h"
#include "tests/platform/automation/ScriptRun.h"

using namespace velkor;

namespace {

// Every test runs scripts against tables that belong to the process and not to the runtime, which
// is why they are reset both before and after each test.
class DeviceCommands : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterInputCommands();
        Screen::Reset();
        Gamepad::Reset();
        Keyboard::Reset();
        Mouse::Reset();
        Application::SetFocused(true);
    }
    void TearDown() override {
        Gamepad::Reset();
        Keyboard::Reset();
        Mouse::Reset();
        Application::SetFocused(true);
        Screen::Reset();
    }
    // Returns the script's exit status, 0 when it succeeded and 2 for a script error, and leaves
    // its output in `lines` as JSON.
    int Run(const std::string& script) { return velkor::testing::RunScript(rt, script, lines); }
    Runtime rt;
    std::vector<Json> lines;
};

TEST_F(DeviceCommands, ReachTheMouseControllerAndFocusTables) {
    Screen::SetResolution(960, 540);  // half the reference: script pixels are scaled
    ASSERT_EQ(Run("mouse move 100 200\n"), 0);
    // Script positions are in reference pixels, so at half size 100, 200 lands on 50, 100.
    EXPECT_EQ(Mouse::position(), (Vector2{50, 100}));
    ASSERT_EQ(Run("mouse down right 400 300\n"
                  "pad connect\npad axis left_x -0.5\npad axis right_trigger 1\npad button start down\n"),
              0);
    EXPECT_EQ(Mouse::position(), (Vector2{200, 150})) << "where the button went down";
    EXPECT_TRUE(Mouse::IsHeld(MouseButton::Right));
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Left));
    EXPECT_TRUE(Gamepad::IsConnected());
    EXPECT_FLOAT_EQ(Gamepad::Axis(GamepadAxis::LeftX), -0.5f);
    // The script moved an axis, not a button: a trigger pulled fully to 1 also reads as a held
    // button.
    EXPECT_TRUE(Gamepad::IsHeld(GamepadButton::RightTrigger));
    EXPECT_TRUE(Gamepad::IsHeld(GamepadButton::Start));

    // Losing the focus lets go of everything held, as the window does.
    Keyboard::Press("w");
    ASSERT_EQ(Run("focus off\n"), 0);
    EXPECT_FALSE(Application::isFocused);
    EXPECT_FALSE(Keyboard::IsHeld("w"));
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Right));
    EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::Start));
    // Regaining the focus comes first, so the disconnect is checked with the application focused
    // as it was at the start.
    ASSERT_EQ(Run("focus on\npad disconnect\n"), 0);
    EXPECT_TRUE(Application::isFocused);
    EXPECT_FALSE(Gamepad::IsConnected());
}

TEST_F(DeviceCommands, AWrongUseIsAScriptError) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The first case needs a controller that is not connected, so it stands before those that
    // connect one. The others connect first to get past that check and reach the error they are
    // about.
    const Case cases[] = {
        {"pad button a down", "no controller is connected"},
        {"pad connect\npad button left_trigger down", "the triggers are axes"},
        {"pad connect\npad button z down", "unknown controller button \"z\""},
        {"pad connect\npad axis left_x 1.5", "VALUE is -1..1"},
        {"pad connect\npad axis wheel 0", "unknown controller axis"},
        {"pad button a", "usage: pad"},
        {"mouse down side 1 1", "unknown mouse button \"side\""},
        {"mouse move 1e7 0", "at most 1e6"},
        {"mouse jump 1 1", "usage: mouse"},
        {"focus maybe", "usage: focus on|off"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), 2) << c.script;
        ASSERT_FALSE(lines.empty()) << c.script;
        // The error is the line before the last one of the output.
        const Json& error = lines[lines.size() - 2];
        // A missing "error" key reads as empty text, so the check fails and prints the line it
        // got.
        EXPECT_NE(error.value("error", "").find(c.error), std::string::npos)
            << c.script << " -> " << error.dump();
    }
}

}  // namespace

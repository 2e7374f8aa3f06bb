// Rebinding the desktop controls: a key or controller button chosen in the Controls panel drives the
// same stick through the UI events as the default did and is still there after the save store is
// reopened; a clash swaps the two slots; the reset brings every default back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/controls/ControlBindings.h"
#include "game/controls/DesktopControls.h"
#include "game/controls/PlayControlsLayout.h"
#include "game/progression/SavedKeys.h"
#include "game/ui/ControlsMenu.h"
#include "game/ui/UiScaleSetting.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::controlstest {
namespace {

namespace fs = std::filesystem;
using velkor::GameObject;
using velkor::GamepadButton;
using velkor::Keyboard;
using velkor::Vector2;
using A = ControlAction;
using Device = ControlBindings::Device;
using Slot = ControlBindings::Slot;

class ControlBindingsTest : public playertest::GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        ResetStickStatics();
        ResetDevices();
        state.AtExit([] {
            ResetStickStatics();
            ResetDevices();
            velkor::Canvas::SetUserScale(1.0f);
        });
        move = sticks.Make<MovementJoystick>("Move", {0, 0});
        normal = sticks.Make<AttackJoystick>("Attack", {1300, 0});
        triple = sticks.Make<TripleAttackJoystick>("Triple", {1300, 480});
        AttackJoystick::attackEvent.Add([this](float, float) { shots.push_back(0); });
        TripleAttackJoystick::attackEvent.Add([this](float, float) { shots.push_back(1); });
        menu = GameObject::Create("Controls")->AddComponent<ControlsMenu>();
        StartControls();
    }
    static void ResetDevices() {
        Keyboard::Reset();
        velkor::Mouse::Reset();
        velkor::Gamepad::Reset();
    }
    void StartControls() {
        if (controls) rt.DestroyImmediate(controls->gameObject());
        controls = GameObject::Create("DesktopControls")->AddComponent<DesktopControls>();
        Frames(1);
    }
    void TapKey(const std::string& key) {
        Keyboard::Press(key);
        Keyboard::Release(key);
        Frames(3);
    }
    void TapPad(GamepadButton b) {
        velkor::Gamepad::SetButton(b, true);
        velkor::Gamepad::SetButton(b, false);
        Frames(3);
    }
    // Chooses `key` for a slot as the player does: the cell, then the key.
    void RebindKey(A action, int slot, const std::string& key) {
        menu->Listen(static_cast<int>(action), 0, slot);
        Frames(1);
        TapKey(key);
    }
    // Holds `key` and reads the movement stick, then lets go.
    Vector2 WalkWith(const std::string& key) {
        Keyboard::Press(key);
        Frames(2);
        const bool heldByControls = move->isHeld() && move->pointerId() >= DesktopControls::kPointerBase;
        const Vector2 v{move->Horizontal(), move->Vertical()};
        Keyboard::Release(key);
        Frames(2);
        return heldByControls ? v : Vector2{};
    }

    StickBuilder sticks;
    MovementJoystick* move = nullptr;
    AttackJoystick* normal = nullptr;
    TripleAttackJoystick* triple = nullptr;
    ControlsMenu* menu = nullptr;
    DesktopControls* controls = nullptr;
    std::vector<int> shots;
};

TEST_F(ControlBindingsTest, AReboundKeyDrivesTheSameStickAndSurvivesARestart) {
    const fs::path dir = fs::temp_directory_path() / ("velkor-bindings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    velkor::SaveStore* before = &velkor::PlayerPrefs::Current();
    auto store = std::make_unique<velkor::SaveStore>(dir.string());
    velkor::PlayerPrefs::Install(store.get());
    state.AtExit([before, dir] {
        velkor::PlayerPrefs::Install(before);
        fs::remove_all(dir);
    });
    StartControls();

    EXPECT_EQ(WalkWith("d"), (Vector2{1, 0}));
    RebindKey(A::MoveRight, 0, "g");
    RebindKey(A::NormalAttack, 0, "n");
    // A controller button: X was the health item's, which now takes the left bumper.
    menu->Listen(static_cast<int>(A::TripleAttack), 1, 0);
    Frames(1);
    TapPad(GamepadButton::X);
    ASSERT_FALSE(menu->listening());
    shots.clear();

    // Rebinding takes effect at once: the new key walks right, the old one does nothing, and the
    // press that chose the key was not taken for a step or a shot.
    EXPECT_EQ(WalkWith("g"), (Vector2{1, 0}));
    EXPECT_EQ(WalkWith("d"), (Vector2{}));
    TapKey("n");
    TapKey("j");
    TapPad(GamepadButton::X);
    EXPECT_EQ(shots, (std::vector<int>{0, 1}));

    // The game is closed and started again on the same save.
    const ControlBindings chosen = ControlBindings::Load();
    store.reset();
    store = std::make_unique<velkor::SaveStore>(dir.string());
    velkor::PlayerPrefs::Install(store.get());
    EXPECT_EQ(ControlBindings::Load(), chosen);
    EXPECT_EQ(ControlBindings::Load().Pad(A::HealthItem, 0), "left shoulder");
    StartControls();
    shots.clear();
    EXPECT_EQ(WalkWith("g"), (Vector2{1, 0}));
    EXPECT_EQ(WalkWith("d"), (Vector2{}));
    EXPECT_EQ(WalkWith("a"), (Vector2{-1, 0}));  // the untouched keys still work
    TapKey("n");
    TapPad(GamepadButton::X);
    EXPECT_EQ(shots, (std::vector<int>{0, 1}));
}

// Bind on the default bindings: what lands where, and what the other slot gets.
TEST(ControlBindings, AClashSwapsTheTwoSlotsAndRefusalsChangeNothing) {
    struct Case {
        const char* what;
        Slot slot;
        const char* input;
        bool accepted;
        std::optional<Slot> other;  // the slot that held the input before
        const char* mine;           // the slot afterwards
        const char* theirs;         // the other slot afterwards
    };
    const Case cases[] = {
        {"a key of another action",
         {A::Dive, Device::Key, 0},
         "j",
         true,
         Slot{A::NormalAttack, Device::Key, 0},
         "j",
         "space"},
        {"the other slot of the same action",
         {A::Pause, Device::Key, 1},
         "escape",
         true,
         Slot{A::Pause, Device::Key, 0},
         "escape",
         "p"},
        {"a key spelled as the window sends it",
         {A::MoveUp, Device::Key, 1},
         "Left_Shift",
         true,
         Slot{A::Boost, Device::Key, 0},
         "left shift",
         "up"},
        {"into an empty slot: the other is left empty",
         {A::Boost, Device::Pad, 1},
         "a",
         true,
         Slot{A::Dive, Device::Pad, 0},
         "a",
         ""},
        {"a free key", {A::Dive, Device::Key, 1}, "v", true, std::nullopt, "v", nullptr},
        {"what the slot already holds",
         {A::Dive, Device::Key, 0},
         "space",
         true,
         std::nullopt,
         "space",
         nullptr},
        {"a key the window keeps", {A::Dive, Device::Key, 0}, "f11", false, std::nullopt, "space", nullptr},
        {"an unknown controller button",
         {A::Dive, Device::Pad, 0},
         "paddle",
         false,
         std::nullopt,
         "a",
         nullptr},
        {"nothing", {A::Dive, Device::Key, 0}, "", false, std::nullopt, "space", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlBindings b = ControlBindings::Defaults();
        std::optional<ControlBindings::Swap> swap;
        EXPECT_EQ(b.Bind(c.slot, c.input, &swap), c.accepted);
        EXPECT_EQ(b.Get(c.slot), c.mine);
        if (c.other) {
            EXPECT_EQ(b.Get(*c.other), c.theirs);
            ASSERT_TRUE(swap);
            EXPECT_EQ(swap->other, *c.other);
            EXPECT_EQ(swap->took, c.theirs);
        } else {
            EXPECT_FALSE(swap);
        }
        // Whatever happened, no input drives two slots of a device.
        for (Device d : {Device::Key, Device::Pad}) {
            std::vector<std::string> seen;
            for (int a = 0; a < ControlBindings::kActionCount; ++a)
                for (int i = 0; i < ControlBindings::kSlots; ++i) {
                    const std::string& v = b.Get({static_cast<A>(a), d, i});
                    if (v.empty()) continue;
                    EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0) << v;
                    seen.push_back(v);
                }
        }
        if (!c.accepted) {
            EXPECT_EQ(b, ControlBindings::Defaults());
        }
    }
}

TEST_F(ControlBindingsTest, ThePanelSaysWhatMovedAndTheResetBringsTheDefaultsBack) {
    GameObject* message = GameObject::Create("Message");
    menu->message = message->AddComponent<velkor::Text>();

    // The dive takes J: the attack gets Space, saved, and the panel says so.
    RebindKey(A::Dive, 0, "j");
    EXPECT_EQ(ControlBindings::Load().Key(A::Dive, 0), "j");
    EXPECT_EQ(ControlBindings::Load().Key(A::NormalAttack, 0), "space");
    EXPECT_EQ(menu->message->text(), "J was on Attack: Attack now has Space");
    shots.clear();
    TapKey("space");
    EXPECT_EQ(shots, (std::vector<int>{0}));

    // A key the window keeps is refused and the cell goes on waiting; the cell pressed again stops
    // waiting and keeps what it had.
    menu->Listen(static_cast<int>(A::Pause), 0, 1);
    Frames(1);
    TapKey("f11");
    ASSERT_TRUE(menu->listening());
    EXPECT_EQ(menu->message->text(), "F11 is kept for the window: choose another");
    menu->Listen(static_cast<int>(A::Pause), 0, 1);
    EXPECT_FALSE(menu->listening());
    TapKey("m");
    EXPECT_EQ(ControlBindings::Load().Key(A::Pause, 1), "p");

    // A controller cell waits for a controller button, not a key.
    menu->Listen(static_cast<int>(A::Boost), 1, 0);
    Frames(1);
    TapKey("k");
    ASSERT_TRUE(menu->listening());
    TapPad(GamepadButton::DPadDown);
    EXPECT_FALSE(menu->listening());
    EXPECT_EQ(ControlBindings::Load().Pad(A::Boost, 0), "dpad down");

    PlayControlsLayout::Save({120, true});
    UiScaleSetting::Save(150);
    menu->ResetDefaults();
    EXPECT_EQ(ControlBindings::Load(), ControlBindings::Defaults());
    EXPECT_EQ(SavedKeys::BindingKey1.GetString(SavedKeys::BindingKey1.Key("Dive")), "space");
    EXPECT_EQ(PlayControlsLayout::Load(), PlayControlsLayout::Settings{});
    EXPECT_EQ(UiScaleSetting::Load(), 100);
    EXPECT_EQ(velkor::Canvas::userScale(), 1.0f);
    Frames(1);
    shots.clear();
    TapKey("j");
    TapKey("space");
    EXPECT_EQ(shots, (std::vector<int>{0}));
}

// A save edited by hand or written by another build: what cannot be used leaves its slot empty.
TEST_F(ControlBindingsTest, UnusableSavedBindingsLeaveTheirSlotEmpty) {
    SavedKeys::BindingPad1.SetString(SavedKeys::BindingPad1.Key("Dive"), "paddle 3");
    SavedKeys::BindingKey1.SetString(SavedKeys::BindingKey1.Key("Pause"), "Page_Up");
    SavedKeys::BindingKey2.SetString(SavedKeys::BindingKey2.Key("Pause"), "");
    const ControlBindings b = ControlBindings::Load();
    EXPECT_EQ(b.Pad(A::Dive, 0), "");
    EXPECT_EQ(b.Key(A::Pause, 0), "page up");
    EXPECT_EQ(b.Key(A::Pause, 1), "");
    EXPECT_EQ(b.Key(A::Dive, 0), "space");  // never saved: the default
}

}  // namespace
}  // namespace VelkorProject::controlstest

// Keyboard, mouse and controller play through the play screen's sticks and buttons: the keys move
// the movement stick, a short attack press is a tap, a held one aims at the mouse and fires on
// release, a switched-off stick ignores its key, the pause key and a focus loss press the pause
// button, and the controller's sticks have a dead zone.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/controls/DesktopControls.h"
#include "game/player/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::controlstest {
namespace {

using velkor::GameObject;
using velkor::GamepadAxis;
using velkor::GamepadButton;
using velkor::Joystick;
using velkor::Keyboard;
using velkor::Mouse;
using velkor::MouseButton;
using velkor::Vector2;
using velkor::Vector3;

// Stands in for the screens' manager: the buttons' bindings call these by name.
class PauseProbe : public velkor::Component {
   public:
    velkor::Ref<GameObject> pauseScreen;
    int pauses = 0;
    int resumes = 0;
    void Pause() {
        ++pauses;
        velkor::Time::timeScale = 0.0f;
        pauseScreen->SetActive(true);
    }
    void Resume() {
        ++resumes;
        velkor::Time::timeScale = 1.0f;
        pauseScreen->SetActive(false);
    }
    static void Reflect(velkor::TypeBuilder<PauseProbe>& t) {
        t.Method("Pause", &PauseProbe::Pause).Method("Resume", &PauseProbe::Resume);
    }
};

// Watches the attack sticks in the physics step, as the attack modes do: a release after the stick
// was seen away from its centre is an aimed one, otherwise a tap.
class AimWatcher : public velkor::Component {
   public:
    std::array<bool, 3> pushed{};
    void FixedUpdate() override {
        const Joystick* sticks[] = {AttackJoystick::instance, TripleAttackJoystick::instance,
                                    PowerAttackJoystick::instance};
        for (size_t i = 0; i < 3; ++i)
            if (sticks[i] && sticks[i]->Direction() != Vector2{}) pushed[i] = true;
    }
};

struct Shot {
    int stick;  // 0 normal, 1 triple, 2 power
    float h, v;
    bool aimed;
};

class DesktopControlsTest : public playertest::GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        ResetStickStatics();
        ResetDevices();
        state.AtExit([] {
            ResetStickStatics();
            ResetDevices();
        });
        velkor::TypeRegistry::Register<PauseProbe>("DesktopTestPauseProbe");
        move = sticks.Make<MovementJoystick>("Move", {0, 0});
        normal = sticks.Make<AttackJoystick>("Attack", {1300, 0});
        triple = sticks.Make<TripleAttackJoystick>("Triple", {1300, 480});
        power = sticks.Make<PowerAttackJoystick>("Power", {700, 480});
        watcher = GameObject::Create("Watcher")->AddComponent<AimWatcher>();
        AttackJoystick::attackEvent.Add([this](float h, float v) { Record(0, h, v); });
        TripleAttackJoystick::attackEvent.Add([this](float h, float v) { Record(1, h, v); });
        PowerAttackJoystick::attackEvent.Add([this](float h, float v) { Record(2, h, v); });
        controls = GameObject::Create("DesktopControls")->AddComponent<DesktopControls>();
        Frames(1);
    }
    static void ResetDevices() {
        Keyboard::Reset();
        Mouse::Reset();
        velkor::Gamepad::Reset();
        velkor::Application::focusChanged.Clear();
        velkor::Application::isFocused = true;
    }
    void Record(int stick, float h, float v) {
        shots.push_back({stick, h, v, watcher->pushed[static_cast<size_t>(stick)]});
        watcher->pushed[static_cast<size_t>(stick)] = false;
    }

    // A camera above and behind the hero, looking down at him at 45 degrees: the hero is at the
    // centre of the view.
    void MakeHeroAndCamera() {
        GameObject::Create("Hero")->AddComponent<Player>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->set_position({0, 10, -10});
        cam->transform()->set_eulerAngles({45, 0, 0});
        camera = cam->AddComponent<velkor::Camera>();
    }
    Vector2 OnScreen(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // A play screen with the pause button and a pause screen over everything with the resume
    // button, bound to a probe as the scene binds them to the manager.
    void MakeScreens() {
        GameObject* root = GameObject::Create("Screens");
        probe = root->AddComponent<PauseProbe>();
        playScreen = Screen("PlayScreen", 0);
        pauseScreen = Screen("PauseScreen", 10);
        probe->pauseScreen = pauseScreen;
        ButtonOn(playScreen, "PauseButton", "Pause", {1800, 1000});
        ButtonOn(pauseScreen, "ResumeButton", "Resume", {960, 540});
        pauseScreen->SetActive(false);
    }
    GameObject* Screen(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<velkor::RectTransform>();
        go->AddComponent<velkor::Canvas>()->sortingOrder = order;
        return go;
    }
    void ButtonOn(GameObject* screen, const char* name, const char* method, Vector2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(screen->transform(), false);
        auto* rect = go->AddComponent<velkor::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = {100, 100};
        go->AddComponent<velkor::Image>();
        auto* button = go->AddComponent<velkor::Button>();
        button->onClick.persistentCalls.push_back({velkor::Ref<velkor::Object>(probe), method, {}, false});
    }

    static void ExpectValue(const Joystick* s, Vector2 v) {
        EXPECT_NEAR(s->Horizontal(), v.x, 1e-3f);
        EXPECT_NEAR(s->Vertical(), v.y, 1e-3f);
    }
    // Taps with the same key down and up before the controls look.
    void TapKey(const char* key) {
        Keyboard::Press(key);
        Keyboard::Release(key);
        Frames(3);
    }

    StickBuilder sticks;
    MovementJoystick* move = nullptr;
    AttackJoystick* normal = nullptr;
    TripleAttackJoystick* triple = nullptr;
    PowerAttackJoystick* power = nullptr;
    AimWatcher* watcher = nullptr;
    DesktopControls* controls = nullptr;
    velkor::Camera* camera = nullptr;
    PauseProbe* probe = nullptr;
    GameObject* playScreen = nullptr;
    GameObject* pauseScreen = nullptr;
    std::vector<Shot> shots;
};

TEST_F(DesktopControlsTest, MovementKeysHoldTheMovementStickInTheirDirection) {
    Keyboard::Press("d");
    Frames(2);
    EXPECT_TRUE(move->isHeld());
    EXPECT_GE(move->pointerId(), DesktopControls::kPointerBase);
    ExpectValue(move, {1, 0});
    Keyboard::Press("up");  // arrows and letters mix
    Frames(2);
    ExpectValue(move, {0.7071f, 0.7071f});
    Keyboard::Release("d");
    Frames(2);
    ExpectValue(move, {0, 1});
    Keyboard::Release("up");
    Frames(2);
    EXPECT_FALSE(move->isHeld());
    ExpectValue(move, {0, 0});
    // Opposite keys cancel out: the stick is not pressed at all.
    Keyboard::Press("a");
    Keyboard::Press("d");
    Frames(2);
    EXPECT_FALSE(move->isHeld());
}

TEST_F(DesktopControlsTest, AFingerOnTheMovementStickKeepsItAgainstTheKeys) {
    Finger finger{1};
    finger.Press(move);
    finger.DragTo(move, {0, -0.5f});
    Frames(1);
    Keyboard::Press("d");
    Frames(3);
    EXPECT_EQ(move->pointerId(), 1);
    ExpectValue(move, {0, -0.5f});
    finger.Lift();
    Frames(3);
    // Once the finger is gone the held key takes the stick.
    ExpectValue(move, {1, 0});
}

TEST_F(DesktopControlsTest, AShortAttackPressIsATap) {
    TapKey("j");  // down and up within one frame
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].stick, 0);
    EXPECT_FALSE(shots[0].aimed);
    EXPECT_EQ(shots[0].h, 0.0f);
    EXPECT_EQ(shots[0].v, 0.0f);

    // Held for less than holdTime (0.2 s = 6 frames): still a tap, whatever the mouse does.
    MakeHeroAndCamera();
    Mouse::MoveTo(OnScreen({5, 0, 0}));
    Keyboard::Press("k");
    Frames(3);
    EXPECT_TRUE(triple->isHeld());
    Keyboard::Release("k");
    Frames(2);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].stick, 1);
    EXPECT_FALSE(shots[1].aimed);
    EXPECT_FALSE(triple->isHeld());
}

TEST_F(DesktopControlsTest, AHeldAttackAimsAtTheMouseAndFiresAlongItOnRelease) {
    MakeHeroAndCamera();
    struct Case {
        Vector3 under;  // the ground point under the mouse
        Vector2 expected;
    };
    // The diagonal is stretched on screen by the perspective: the aim follows the ground.
    const Case cases[] = {{{4, 0, 0}, {1, 0}}, {{0, 0, -3}, {0, -1}}, {{3, 0, 3}, {0.7071f, 0.7071f}}};
    for (const Case& c : cases) {
        shots.clear();
        Mouse::MoveTo(OnScreen(c.under));
        Keyboard::Press("l");
        Frames(9);
        ExpectValue(power, c.expected);
        Keyboard::Release("l");
        Frames(3);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].stick, 2);
        EXPECT_TRUE(shots[0].aimed);
        EXPECT_NEAR(shots[0].h, c.expected.x, 1e-3f);
        EXPECT_NEAR(shots[0].v, c.expected.y, 1e-3f);
    }
}

TEST_F(DesktopControlsTest, AReleaseRightAfterTheFirstAimStillCountsAsAimed) {
    MakeHeroAndCamera();
    Mouse::MoveTo(OnScreen({4, 0, 0}));
    // At 60 frames per second some frames have no physics step (it is 0.02 s long); try every
    // phase of frames against steps.
    velkor::Application::targetFrameRate = 60;
    for (int phase = 0; phase < 6; ++phase) {
        shots.clear();
        Frames(phase + 1);
        Keyboard::Press("j");
        // Hold until the controls push the stick for the first time, and let go at once.
        for (int i = 0; i < 60 && Keyboard::IsHeld("j"); ++i) {
            Frames(1);
            if (normal->isHeld() && velkor::EventSystem::Current().PendingCount() > 0) Keyboard::Release("j");
        }
        ASSERT_FALSE(Keyboard::IsHeld("j"));
        Frames(6);
        ASSERT_EQ(shots.size(), 1u) << "phase " << phase;
        EXPECT_TRUE(shots[0].aimed) << "phase " << phase << ": the physics step must see the push first";
        EXPECT_NEAR(shots[0].h, 1.0f, 1e-3f) << "phase " << phase;
    }
}

TEST_F(DesktopControlsTest, MovingTheMouseBackOntoTheHeroCancels) {
    MakeHeroAndCamera();
    Mouse::MoveTo(OnScreen({0, 0, 4}));
    Keyboard::Press("q");  // the second power key
    Frames(9);
    ExpectValue(power, {0, 1});
    Mouse::MoveTo(OnScreen({0, 0, 0}) + Vector2{10, -10});
    Frames(2);
    Keyboard::Release("q");
    Frames(3);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].aimed);
    EXPECT_EQ(shots[0].h, 0.0f) << "released at the centre after aiming: the attack cancels";
    EXPECT_EQ(shots[0].v, 0.0f);
}

TEST_F(DesktopControlsTest, MouseButtonsAttackOverTheGameViewOnly) {
    MakeScreens();
    const Vector2 open{300, 900};  // nothing of the UI there
    Mouse::Press(MouseButton::Right, open);
    Mouse::Release(MouseButton::Right, open);
    Frames(3);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].stick, 1);

    Mouse::Press(MouseButton::Middle, open);
    Frames(2);
    EXPECT_TRUE(power->isHeld());
    Mouse::Release(MouseButton::Middle, open);
    Frames(2);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].stick, 2);

    // Over a button the mouse is the UI's pointer, not an attack.
    const Vector2 overPause{1800, 1000};
    Mouse::Press(MouseButton::Left, overPause);
    Mouse::Release(MouseButton::Left, overPause);
    Frames(3);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_FALSE(normal->isHeld());
}

TEST_F(DesktopControlsTest, ASwitchedOffStickIgnoresItsKey) {
    triple->set_enabled(false);  // what the hero does while mana is short
    Frames(1);
    Keyboard::Press("k");
    Frames(9);
    EXPECT_FALSE(triple->isHeld());
    // Mana back while the key is still held: the old press does not fire.
    triple->set_enabled(true);
    Frames(3);
    Keyboard::Release("k");
    Frames(3);
    EXPECT_TRUE(shots.empty());
    // A fresh press works again.
    TapKey("k");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].stick, 1);
}

TEST_F(DesktopControlsTest, OneFingerPerStickAgainstTheKeys) {
    // A finger already on the normal stick keeps it: the key neither steals it nor fires it.
    Finger finger{1};
    finger.Press(normal);
    Frames(1);
    TapKey("j");
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(normal->pointerId(), 1);
    finger.Lift();
    Frames(1);
    ASSERT_EQ(shots.size(), 1u);  // the finger's own tap
}

TEST_F(DesktopControlsTest, ThePauseKeyTogglesPauseThroughTheButtons) {
    MakeScreens();
    TapKey("escape");
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(velkor::Time::timeScale, 0.0f);
    EXPECT_TRUE(pauseScreen->activeSelf());
    TapKey("p");
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_EQ(velkor::Time::timeScale, 1.0f);
    velkor::Gamepad::SetButton(GamepadButton::Start, true);
    Frames(3);
    EXPECT_EQ(probe->pauses, 2);
    velkor::Gamepad::SetButton(GamepadButton::Start, false);
    Frames(1);
    // Without a play screen there is nothing to pause.
    TapKey("escape");
    EXPECT_EQ(probe->resumes, 2);
    playScreen->SetActive(false);
    TapKey("escape");
    EXPECT_EQ(probe->pauses, 2);
}

TEST_F(DesktopControlsTest, LosingFocusPausesARunOnly) {
    MakeScreens();
    velkor::Application::SetFocused(false);
    Frames(2);
    EXPECT_EQ(probe->pauses, 1);
    velkor::Application::SetFocused(true);
    Frames(2);
    EXPECT_EQ(probe->resumes, 0) << "coming back leaves the game paused";
    // Already paused: losing focus again changes nothing.
    velkor::Application::SetFocused(false);
    Frames(2);
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->resumes, 0);
    velkor::Application::SetFocused(true);
    probe->Resume();

    // The home screen shows instead of the play screen: nothing happens.
    playScreen->SetActive(false);
    velkor::Application::SetFocused(false);
    Frames(2);
    EXPECT_EQ(probe->pauses, 1);
    velkor::Application::SetFocused(true);

    // The switch is honoured.
    playScreen->SetActive(true);
    controls->pauseOnFocusLoss = false;
    velkor::Application::SetFocused(false);
    Frames(2);
    EXPECT_EQ(probe->pauses, 1);
}

TEST_F(DesktopControlsTest, LosingFocusWhileAimingCancelsTheShot) {
    MakeHeroAndCamera();
    Mouse::MoveTo(OnScreen({4, 0, 0}));
    Keyboard::Press("j");
    Frames(9);
    ExpectValue(normal, {1, 0});
    Keyboard::ReleaseAll();  // what the window does first
    velkor::Application::SetFocused(false);
    Frames(3);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].aimed);
    EXPECT_EQ(shots[0].h, 0.0f);
    EXPECT_EQ(shots[0].v, 0.0f);
    EXPECT_FALSE(normal->isHeld());
}

TEST_F(DesktopControlsTest, ControllerSticksHaveADeadZone) {
    using velkor::Gamepad;
    Gamepad::SetConnected(true);
    Gamepad::SetAxis(GamepadAxis::LeftX, 0.15f);  // a resting stick that is slightly off
    Gamepad::SetAxis(GamepadAxis::LeftY, -0.1f);
    Gamepad::SetAxis(GamepadAxis::RightX, 0.1f);
    Frames(9);
    EXPECT_FALSE(move->isHeld());
    EXPECT_FALSE(normal->isHeld());
    EXPECT_TRUE(shots.empty());

    Gamepad::SetAxis(GamepadAxis::LeftX, 0.0f);
    Gamepad::SetAxis(GamepadAxis::LeftY, 0.9f);
    Frames(2);
    EXPECT_TRUE(move->isHeld());
    EXPECT_NEAR(move->Horizontal(), 0.0f, 1e-3f);
    EXPECT_GT(move->Vertical(), 0.8f);
    Gamepad::SetAxis(GamepadAxis::LeftY, 0.1f);
    Frames(2);
    EXPECT_FALSE(move->isHeld());
}

TEST_F(DesktopControlsTest, ControllerRightStickFlickTapsAndHoldAims) {
    using velkor::Gamepad;
    Gamepad::SetConnected(true);
    Gamepad::SetAxis(GamepadAxis::RightX, 1.0f);
    Frames(2);
    Gamepad::SetAxis(GamepadAxis::RightX, 0.0f);
    Frames(3);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(shots[0].aimed);

    Gamepad::SetAxis(GamepadAxis::RightY, -1.0f);  // pushed down: towards the camera
    Frames(9);
    ExpectValue(normal, {0, -1});
    Gamepad::SetAxis(GamepadAxis::RightY, -0.3f);  // springing back keeps the direction
    Frames(1);
    Gamepad::SetAxis(GamepadAxis::RightY, 0.0f);
    Frames(4);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[1].aimed);
    EXPECT_NEAR(shots[1].v, -1.0f, 1e-3f);

    // A bumper attack aims with the right stick and keeps its aim when the stick springs back.
    Gamepad::SetButton(GamepadButton::LeftShoulder, true);
    Frames(2);
    Gamepad::SetAxis(GamepadAxis::RightX, -1.0f);
    Frames(9);
    Gamepad::SetAxis(GamepadAxis::RightX, 0.0f);
    Frames(2);
    ExpectValue(triple, {-1, 0});
    EXPECT_FALSE(normal->isHeld()) << "the stick aims the bumper's attack only";
    Gamepad::SetButton(GamepadButton::LeftShoulder, false);
    Frames(3);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2].stick, 1);
    EXPECT_TRUE(shots[2].aimed);
    EXPECT_NEAR(shots[2].h, -1.0f, 1e-3f);
}

TEST_F(DesktopControlsTest, SwitchingTheControlsOffLetsGoOfEverything) {
    Keyboard::Press("w");
    Keyboard::Press("k");
    Frames(2);
    EXPECT_TRUE(move->isHeld());
    EXPECT_TRUE(triple->isHeld());
    controls->set_enabled(false);
    Frames(2);
    EXPECT_FALSE(move->isHeld());
    EXPECT_FALSE(triple->isHeld());
    EXPECT_EQ(velkor::Application::focusChanged.Count(), 0u);
}

}  // namespace
}  // namespace VelkorProject::controlstest

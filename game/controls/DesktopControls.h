#pragma once
// Keyboard, mouse and game-controller play. Every action is turned into what a finger would do on
// the play screen: virtual pointers (ids from kPointerBase up, far from the mouse, the fingers and
// the script's pointers) press, drag and release the on-screen sticks, and clicks land on the
// screens' buttons, all through the UI event system. So whatever gates a finger gates these too:
// a stick switched off for lack of mana takes no press, a screen over the controls swallows it, and
// only one shot is under way at a time.
//
// Bindings (docs/controls-desktop.md): the keys and controller buttons come from ControlBindings
// (the player rebinds them in the settings); the defaults are
//   move          W A S D / arrow keys; controller left stick
//   normal attack J; left mouse button over the game view; controller right stick
//   triple attack K; right mouse button over the game view; controller left bumper or trigger
//   power attack  L or Q; middle mouse button over the game view; right bumper or trigger
//   dive          Space; controller A          boost switch  Shift; controller B
//   items         1 / Z health, 2 / X shield, 3 / C Brahmastra; controller X health, Y shield,
//                 D-pad up Brahmastra
//   pause/resume  Escape or P; controller Start
// The mouse buttons and the two controller sticks are fixed.
// An attack press shorter than holdTime is a tap of the stick (a shot at the nearest enemy). Held
// longer, the stick is pushed towards the mouse (keys and mouse buttons: the direction on the
// ground from the hero to the point under the pointer) or along the right stick (controller), and
// letting go fires that way. With the pointer within cancelRadius of the hero the stick goes back
// to its centre, so letting go there cancels the shot, as it does on a touch screen. A controller
// attack keeps its last aimed direction when the right stick springs back.
//
// When the window loses focus while a run is on screen and not paused, the run pauses as if the
// pause button was pressed; held sticks are let go at their centre (an aimed shot is cancelled).
//
// The sticks are found through their classes' `instance`, the buttons through what they are bound
// to (a button whose click calls Dive, Pause, Resume, an item's Use; the hero's boost switch).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/controls/ControlBindings.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"

namespace velkor {
class Joystick;
}

namespace VelkorProject {

class DesktopControls : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DesktopControls>& t);

    // Pointer ids used: kPointerBase (movement), +1..+3 (normal, triple, power), +4 (clicks).
    static constexpr int kPointerBase = 1000;

    // Seconds (real time) an attack must be held before it aims; a shorter press is a tap.
    float holdTime = 0.2f;
    // Reference pixels (1920x1080 layout) around the hero where the mouse aims at nothing.
    float cancelRadius = 40.0f;
    bool pauseOnFocusLoss = true;

    // Presses pause or resume, whichever the screens show.
    void TogglePause();
    // What a change of the window's focus does (subscribed to Application::focusChanged while
    // enabled).
    void OnFocusChanged(bool focused);
    // True while a run is on screen and not paused.
    [[nodiscard]] bool IsRunShowing() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

   private:
    enum class Source { None, Keys, Mouse, PadButtons, PadStick };
    struct Input {
        bool held = false;
        bool fresh = false;  // went down since the last frame (maybe up again already)
    };
    struct Snapshot {
        velkor::Vector2 keysMove;
        velkor::Vector2 padMove;
        velkor::Vector2 rightStick;
        std::array<Input, 3> attackKeys{}, attackMouse{}, attackPad{};
        Input rightStickHeld;
        bool dive = false, boost = false, pause = false;
        std::array<bool, 3> items{};
    };
    // One virtual finger on one stick.
    struct Finger {
        int pointerId = -1;
        velkor::Ref<velkor::Joystick> stick;
        bool down = false;
        Source source = Source::None;
        double pressedAt = 0.0;
        velkor::Vector2 value;  // what the stick is held at
        velkor::Vector2 last;   // screen point of the pointer
        // The first push away from the centre must reach a physics step before the release, or the
        // attack would read it as a tap.
        bool pushPending = false;
        long long pushFrame = 0;
        long long fixedAfterPush = -1;
    };

    Snapshot Poll();
    bool Fresh(std::uint64_t now, std::uint64_t& last);
    Input Key(const std::string& name);
    Input Pad(velkor::GamepadButton b);
    // Any key / any controller button bound to the action.
    Input Keys(ControlAction a);
    Input Pads(ControlAction a);

    void DriveMovement(const Snapshot& in);
    void DriveAttack(int index, const Snapshot& in);
    velkor::Vector2 AimValue(const Finger& f, const Snapshot& in) const;
    velkor::Vector2 MouseAim() const;

    bool Press(Finger& f, velkor::Joystick* stick, Source source);
    void Hold(Finger& f, velkor::Vector2 value);
    void TrackPush(Finger& f);
    // False while the release has to wait for a physics step.
    bool Release(Finger& f, bool force = false);
    // Lets go at the centre: an aimed shot is cancelled.
    void LetGoAll();
    [[nodiscard]] velkor::Vector2 HoldPoint(const velkor::Joystick& stick, velkor::Vector2 value) const;

    void Click(velkor::GameObject* element);

    ControlBindings bindings_ = ControlBindings::Defaults();
    std::uint64_t bindingsVersion_ = 0;
    std::map<std::string, std::uint64_t> keyPresses_;
    std::array<std::uint64_t, 3> mousePresses_{};
    std::map<int, std::uint64_t> padPresses_;
    bool rightStickWasHeld_ = false;
    Finger move_;
    std::array<Finger, 3> attacks_;
};

}  // namespace VelkorProject

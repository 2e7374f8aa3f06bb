#pragma once
// The one place where input from outside the game is seen on its way in: the window's events, the
// automation script's key and pointer commands and the autoplay bot's fingers all end in the same
// few tables (the UI event system's queue, Keyboard, Mouse, Gamepad, the focus flag, the screen
// size), and each of those reports the change it accepts here. A replay recorder listens; nothing
// else does, so with no listener the tables pay one test of an empty function.
//
// While a replay feeds the game, the window's own input must not reach it (a mouse moved over the
// replay would change the run): `liveInputIgnored` tells the window to drop its input events and
// keep only quitting and resizing.
//
// Events are reported in the order they reach the tables, with the frame count of the runtime at
// that moment (Time::frameCount): they are handled by the frame after it.
//
// Only what comes from outside is reported. What the game itself sends through the same tables
// (the desktop controls turn a key into a virtual finger on a stick; a scene unloading lets go of
// its sticks) is the game's answer to that input and happens again when the input is replayed, so
// it is not: Runtime::Step runs its frame inside a GameScope, and so do scene loads a replay
// repeats by itself (the start scene, the script's load command).

#include <functional>
#include <string>
#include <utility>

namespace velkor {

struct InputEvent {
    enum class Kind {
        PointerDown,  // code = pointer id, x/y = screen pixels
        PointerMove,
        PointerUp,
        KeyDown,  // text = key name (Keyboard's lower-case form)
        KeyUp,
        MouseDown,  // code = MouseButton, x/y = screen pixels
        MouseUp,
        MouseMove,         // x/y
        GamepadConnected,  // on
        GamepadButton,     // code = GamepadButton, on = down
        GamepadAxis,       // code = GamepadAxis, x = value as given
        Focus,             // on = focused
        ScreenSize,        // code = width, x = height (pixels)
    };
    Kind kind = Kind::PointerDown;
    int code = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool on = false;
    std::string text;

    // Designated initialisers would leave members out, which the warnings forbid.
    static InputEvent Of(Kind kind, int code = 0, float x = 0.0f, float y = 0.0f, bool on = false,
                         std::string text = {}) {
        InputEvent e;
        e.kind = kind;
        e.code = code;
        e.x = x;
        e.y = y;
        e.on = on;
        e.text = std::move(text);
        return e;
    }
};

class InputTap {
   public:
    using Listener = std::function<void(const InputEvent&)>;

    // One listener at a time; an empty function stops listening.
    static void SetListener(Listener listener) { listener_ = std::move(listener); }
    [[nodiscard]] static bool Listening() { return !inFrame_ && static_cast<bool>(listener_); }
    static void Report(const InputEvent& event) {
        if (Listening()) listener_(event);
    }

    // Marks the game's own code running for as long as it lives.
    class GameScope {
       public:
        GameScope() : outer_(inFrame_) { inFrame_ = true; }
        ~GameScope() { inFrame_ = outer_; }
        GameScope(const GameScope&) = delete;
        GameScope& operator=(const GameScope&) = delete;

       private:
        bool outer_;
    };

    static inline bool liveInputIgnored = false;

   private:
    static inline Listener listener_;
    static inline bool inFrame_ = false;
};

}  // namespace velkor

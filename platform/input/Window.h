#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (resizable, high-DPI aware, vsync
// off; FrameLoop paces the frames), and the events it receives:
//   - the mouse (left button) is pointer 0 and every finger its own pointer (PointerMapper), sent to
//     EventSystem::Current() in screen pixels, origin bottom-left, y up, when a runtime exists;
//   - keys go to Keyboard by their lower-case SDL names; the mouse's position and its left, right
//     and middle buttons also go to Mouse (only the left button is a UI pointer);
//   - game controllers (SDL's game-controller API) go to Gamepad: the first one plugged in is
//     reported, the next takes over when it is unplugged;
//   - resizes set Screen::width/height to the drawable size in pixels and call onResized;
//   - focus changes go through Application::SetFocused (raising Application::focusChanged) and
//     then call onFocusChanged; on losing focus every held key, button and pointer is let go (the
//     releases would otherwise never arrive), and on regaining it the controller is read afresh;
//   - closing the window or Ctrl+C calls onQuit and makes PumpEvents return false.
//
// The window can fill the screen (desktop fullscreen: the desktop's resolution, no mode change) and
// come back; placement() is what to remember of it between runs, and the placement fields of
// WindowSettings what it opens with (fitted to the displays there are, see WindowPlacement::FitTo).
//
// SDL and GL stay behind this header. One window per process.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/WindowPlacement.h"

namespace velkor {

struct WindowSettings {
    std::string title = "Velkor";
    int width = 1280;  // window points
    int height = 720;
    std::optional<int> x;  // no position: centred
    std::optional<int> y;
    bool fullscreen = false;  // desktop fullscreen
    bool resizable = true;
    bool highDpi = true;
    bool hidden = false;  // not shown on screen (it still needs a display)

    [[nodiscard]] WindowPlacement placement() const { return {width, height, x, y, fullscreen}; }
    void set_placement(const WindowPlacement& p) {
        width = p.width;
        height = p.height;
        x = p.x;
        y = p.y;
        fullscreen = p.fullscreen;
    }
};

class Window {
   public:
    // Opens the window and makes its GL context current; nullptr with a message when there is no
    // display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event. False once quitting was asked for (now or before).
    bool PumpEvents();
    void SwapBuffers();
    void RequestQuit();
    [[nodiscard]] bool quitRequested() const;

    [[nodiscard]] int width() const;  // points
    [[nodiscard]] int height() const;
    [[nodiscard]] int drawableWidth() const;  // pixels
    [[nodiscard]] int drawableHeight() const;
    [[nodiscard]] bool focused() const;
    void SetTitle(std::string_view title);
    // Changes the window's size in points (tests and tools; players resize with the mouse).
    void SetSize(int width, int height);
    // Desktop fullscreen on or off; the windowed size and position come back when it goes off.
    void SetFullscreen(bool on);
    [[nodiscard]] bool fullscreen() const;
    // The windowed size and position (the last ones it had while not fullscreen) and the mode.
    [[nodiscard]] WindowPlacement placement() const;
    // The usable areas of the displays attached now, in window points.
    [[nodiscard]] static std::vector<DisplayArea> Displays();

    // A GL entry point of this window's context (for the renderer's loader).
    [[nodiscard]] static void* GetProcAddress(const char* name);
    // Expires when the window and its context are gone; GL objects must not be touched after that.
    [[nodiscard]] std::weak_ptr<void> lifetime() const;

    // Seconds on a high-resolution clock, and a sleep that gives the core back.
    [[nodiscard]] static double Now();
    static void Sleep(double seconds);

    std::function<void(bool focused)> onFocusChanged;
    std::function<void(int drawableWidth, int drawableHeight)> onResized;
    std::function<void()> onQuit;

   private:
    Window();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace velkor

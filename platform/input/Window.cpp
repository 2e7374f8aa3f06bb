/*
 * Turns SDL's event queue into calls on the engine's input classes and owns one SDL window, its GL
 * context and the opened controllers. Open builds these; the caller then runs PumpEvents
 * regularly, which feeds Keyboard, Mouse, Gamepad and the current EventSystem and refreshes the
 * sizes cached in State. State holds what must outlast one event: the merged mouse move, the left
 * button, focus, the quit flag and the last windowed placement. While InputTap::liveInputIgnored
 * is set, player input is dropped and the Screen size stays, but the window itself still reacts.
 */
#include "platform/input/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/InputTap.h"
#include "platform/core/Runtime.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/PointerMapper.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace velkor {

namespace {

// No value means that GamepadButton has no such button (a paddle, for instance). SyncPad counts
// through SDL's whole range and PumpEvents takes whatever arrives, so both depend on this to skip
// the rest.
std::optional<GamepadButton> PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxis> PadAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// Events and SyncPad both go through here, so y has the same sign whether a stick moved or was
// read afresh. Only the two y axes are flipped; x and the triggers keep the sign FromRawAxis gave
// them.
void SetPadAxis(GamepadAxis axis, Sint16 raw) {
    float v = Gamepad::FromRawAxis(raw);
    // SDL's stick y grows downwards; ours grows upwards, as the screen's does.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
    Gamepad::SetAxis(axis, v);
}

// The side buttons give no value, and PumpEvents then drops the whole event, its position
// included.
std::optional<MouseButton> MouseButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// What a player does at the window (keys, mouse, fingers, controllers, focus), as opposed to what
// the system does to it (quit, move, resize).
bool IsPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            return true;
        case SDL_WINDOWEVENT:
            // Focus is treated as input because losing it releases everything held, which would
            // cut short the keys a replay is holding down.
            return e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        default:
            return false;
    }
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The int's value means nothing; only ownership counts. lifetime() hands out weak references
    // to it, and they expire when the destructor resets this strong one.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
    PointerMapper mapper;
    bool quit = false;
    bool focused = true;
    bool mouseDown = false;
    Vector2 mousePosition;
    std::optional<Vector2> pendingMove;  // mouse motion is merged until the next other event
    // Every controller plugged in, in the order they came; the first one is reported to Gamepad.
    std::vector<SDL_GameController*> controllers;
    // In pixels, at least 1 each once UpdateSizes has run. The resize code compares against them
    // to tell whether anything changed.
    int drawableWidth = 0, drawableHeight = 0;
    bool fullscreen = false;
    WindowPlacement windowed;  // kept up to date while the window is not fullscreen

    // Reads the windowed size and position, unless fullscreen or maximised (neither is a size
    // to come back to).
    void RememberWindowed() {
        // The fullscreen flag is our own, set as soon as SetFullscreen succeeds. Size events still
        // queued from the switch therefore find it set when PumpEvents reaches them, and cannot
        // overwrite the windowed size. A minimised window is skipped as well.
        if (fullscreen || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
            return;
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowPosition(window, &x, &y);
        windowed.width = w;
        windowed.height = h;
        windowed.x = x;
        windowed.y = y;
    }

    void UpdateSizes() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // An empty drawable is raised to 1, so a ratio taken from these sizes does not divide by
        // zero. With high DPI points and pixels differ: at a scale of 2, a window of 1280 by 720
        // points has 2560 by 1440 pixels, and the mapper is given both.
        drawableWidth = std::max(dw, 1);
        drawableHeight = std::max(dh, 1);
        mapper.SetSizes(w, h, drawableWidth, drawableHeight);
        // A replay's game keeps the screen it was recorded on, whatever is done to its window.
        if (!InputTap::liveInputIgnored) Screen::SetResolution(drawableWidth, drawableHeight);
    }

    // Null when no runtime is current, so callers have to test it.
    static EventSystem* Events() { return Runtime::HasCurrent() ? &EventSystem::Current() : nullptr; }

    // Sends the merged motion as one move. If x goes to 10, 20 and 30 before a button press, the
    // UI sees a single move to 30 and then the press. Without a runtime the move is dropped, not
    // kept for later.
    void FlushMove() {
        if (!pendingMove) return;
        if (EventSystem* es = Events()) es->PointerMove(EventSystem::kMousePointerId, *pendingMove);
        pendingMove.reset();
    }

    // SDL gives no joystick the instance id -1, so with an empty list no controller event matches.
    [[nodiscard]] SDL_JoystickID ActivePad() const {
        return controllers.empty()
                   ? -1
                   : SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers.front()));
    }

    // Takes a device index, which is what SDL puts in an added event; a removed event carries an
    // instance id instead. Indexes shift as devices come and go, so the id is what gets compared.
    // A further controller joins the end of the list and the front one stays active.
    void AddController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (SDL_GameController* c : controllers)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;  // already open
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        controllers.push_back(c);
        if (controllers.size() == 1) SyncPad();
    }

    void RemoveController(SDL_JoystickID id) {
        // Worked out before the erase, since afterwards front() is already the next controller.
        // With two plugged in, removing the first makes SyncPad overwrite its buttons and axes
        // with the second's; removing the second changes nothing for Gamepad.
        const bool wasActive = id == ActivePad();
        std::erase_if(controllers, [id](SDL_GameController* c) {
            // The id is read before closing, because a closed controller can no longer be asked.
            // The predicate runs once per element, so closing inside it happens once.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        if (wasActive) SyncPad();
    }

    // Reads the whole state of the reported controller (it changed, or events were missed while
    // the window was out of focus).
    void SyncPad() {
        if (controllers.empty()) {
            Gamepad::SetConnected(false);
            return;
        }
        SDL_GameController* c = controllers.front();
        Gamepad::SetConnected(true);
        // Reads released buttons and centred sticks too, so whatever was let go unnoticed is set
        // back.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            if (auto axis = PadAxis(static_cast<Uint8>(a)))
                SetPadAxis(*axis, SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (auto button = PadButton(static_cast<Uint8>(b)))
                Gamepad::SetButton(
                    *button, SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0);
    }

    void CloseControllers() {
        for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
        controllers.clear();
        Gamepad::SetConnected(false);
    }

    // Focus went away: nothing held stays held.
    void LetGo() {
        FlushMove();
        Keyboard::ReleaseAll();
        Mouse::ReleaseAll();
        Gamepad::ReleaseAll();
        EventSystem* es = Events();
        // The release is sent at the last known position. mouseDown is cleared even without a
        // runtime, so the next press counts as a new one.
        if (mouseDown && es) es->PointerUp(EventSystem::kMousePointerId, mousePosition);
        mouseDown = false;
        // SDL still lists the fingers on the glass, and each pointer ends where its finger is now.
        // The mapper hears of the release even when there is no EventSystem to tell; a negative id
        // means the finger had no pointer.
        for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
            const SDL_TouchID device = SDL_GetTouchDevice(i);
            for (int f = 0, m = SDL_GetNumTouchFingers(device); f < m; ++f) {
                SDL_Finger* finger = SDL_GetTouchFinger(device, f);
                if (!finger) continue;
                const int id = mapper.FingerUp(finger->id);
                if (id >= 0 && es) es->PointerUp(id, mapper.FromNormalised(finger->x, finger->y));
            }
        }
    }
};

// Defined here, like the destructor, because unique_ptr needs the complete State to destroy it and
// the header only declares the type.
Window::Window() : s_(std::make_unique<State>()) {}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Fingers are pointers of their own; SDL must not also turn them into mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The video layer stays up until the process ends (SDL counts the starts): closing the display
    // would unload the GL driver, whose few start-up allocations then look like leaks of unknown
    // code to the leak checker, and a later window would have to load it all again.
    static bool videoStarted = false;
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return fail("cannot start the video layer");
        // Keeps the GL library loaded after the last window closes, for the same reason.
        if (SDL_GL_LoadLibrary(nullptr) != 0) return fail("cannot load OpenGL");
        // Set only after both steps worked, so after a failure a later Open tries them again.
        videoStarted = true;
        // Without controller support the game still runs on keyboard, mouse and touch.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // From here on a failed return destroys w, and ~Window skips the context or window that was
    // not made.
    std::unique_ptr<Window> w(new Window());
#ifdef __EMSCRIPTEN__
    // In the browser: WebGL 2, which SDL offers as an OpenGL ES 3.0 context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // The attributes have to be set before SDL_CreateWindow, which chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    State& s = *w->s_;
    // Displays needs the video layer, which is up by now. The placement is fitted before use
    // because a remembered position may lie on a display that is no longer attached.
    const WindowPlacement place = settings.placement().FitTo(Displays());
    // Opened windowed at the remembered size, then made fullscreen, so leaving fullscreen returns to it.
    s.window =
        SDL_CreateWindow(settings.title.c_str(), place.x ? *place.x : SDL_WINDOWPOS_CENTERED,
                         place.y ? *place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
    if (!s.window) return fail("cannot open a window");
    // The request is stored first, then replaced by what the window system really gave. If the
    // window came up maximised, RememberWindowed returns early and the request stays as the size
    // to come back to.
    s.windowed = place;
    s.RememberWindowed();
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        SDL_DestroyWindow(s.window);
        // Cleared so that ~Window does not destroy it a second time.
        s.window = nullptr;
        return fail("cannot create an OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // Frames are paced by the loop; waiting for the display would tie the game to its refresh rate.
    SDL_GL_SetSwapInterval(0);
    // A failed switch is only logged, and the game opens windowed. SetFullscreen refreshes the
    // sizes only when it succeeds, so UpdateSizes follows in either case; without it a windowed
    // start would leave the drawable size at 0.
    if (place.fullscreen) w->SetFullscreen(true);
    s.UpdateSizes();
    // A new window counts as focused until the system says otherwise. Controllers already plugged
    // in arrive as added events with the first PumpEvents.
    s.focused = true;
    Application::SetFocused(true);
    return w;
}

Window::~Window() {
    // The order matters: the token expires first, so holders of lifetime() can tell that their GL
    // objects are lost before the context goes, and the context goes before its window. The video
    // layer is left running.
    s_->lifetime.reset();
    s_->CloseControllers();
    if (s_->context) SDL_GL_DeleteContext(s_->context);
    if (s_->window) SDL_DestroyWindow(s_->window);
}

bool Window::PumpEvents() {
    State& s = *s_;
    SDL_Event e;
    // A quit event does not end the loop; the rest of the queue is still handled.
    while (SDL_PollEvent(&e)) {
        // A replay plays the recorded input; the player's own would change the run.
        if (InputTap::liveInputIgnored && IsPlayerInput(e)) continue;
        // Sends the waiting move before anything but more motion, so a press cannot overtake the
        // movement that led to it.
        if (e.type != SDL_MOUSEMOTION) s.FlushMove();
        // Looked up for each event, as a handler run for an earlier one may have started or ended
        // the runtime.
        EventSystem* es = State::Events();
        switch (e.type) {
            case SDL_QUIT:
                // Closing the last window makes SDL send a close event and a quit event; the flag
                // lets onQuit run for the first one only. It is also skipped if RequestQuit came
                // before.
                if (!s.quit && onQuit) onQuit();
                s.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MOVED:
                        s.RememberWindowed();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        // SDL can send both events for one resize, and SetSize has already
                        // refreshed the sizes when its own events arrive. Comparing old and new
                        // pixels keeps onResized to one call per real change.
                        const int oldW = s.drawableWidth, oldH = s.drawableHeight;
                        s.RememberWindowed();
                        s.UpdateSizes();
                        if ((oldW != s.drawableWidth || oldH != s.drawableHeight) && onResized)
                            onResized(s.drawableWidth, s.drawableHeight);
                        break;
                    }
#ifdef __EMSCRIPTEN__
                    // A page whose tab is switched away is hidden without always losing the
                    // focus first: hiding counts as leaving, showing again as coming back.
                    case SDL_WINDOWEVENT_SHOWN:
#endif
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // A repeated gain is ignored. The controller is read before anyone is
                        // told, so focus handlers already see its present state.
                        if (!s.focused) {
                            s.focused = true;
                            s.SyncPad();
                            Application::SetFocused(true);
                            if (onFocusChanged) onFocusChanged(true);
                        }
                        break;
#ifdef __EMSCRIPTEN__
                    case SDL_WINDOWEVENT_HIDDEN:
#endif
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (s.focused) {
                            // Releases go out while the application still counts as focused; only
                            // then do the listeners hear of the loss.
                            s.LetGo();
                            s.focused = false;
                            Application::SetFocused(false);
                            if (onFocusChanged) onFocusChanged(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (!s.quit && onQuit) onQuit();
                        s.quit = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // The name follows the keyboard layout, not the physical key. Repeats are not
                // filtered here: a held key calls Press again for each one SDL sends.
                if (e.key.keysym.sym != SDLK_UNKNOWN) Keyboard::Press(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym != SDLK_UNKNOWN) Keyboard::Release(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_MOUSEMOTION:
                // Backs up the hint set in Open: a mouse event made from a touch would move the
                // mouse pointer as well as the finger's own.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                s.mousePosition =
                    s.mapper.FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // The UI's move waits for FlushMove, while Mouse gets each step at once.
                s.pendingMove = s.mousePosition;
                Mouse::MoveTo(s.mousePosition);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const std::optional<MouseButton> button = MouseButtonOf(e.button.button);
                if (!button) break;
                // Taken from the button event itself, so the press lands in the right spot even if
                // no motion came before it.
                s.mousePosition =
                    s.mapper.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down)
                    Mouse::Press(*button, s.mousePosition);
                else
                    Mouse::Release(*button, s.mousePosition);
                // Only the left button is a pointer of the UI.
                if (*button != MouseButton::Left) break;
                // Keeps the UI's presses and releases paired. If focus went away with the button
                // held, LetGo has already sent the PointerUp, and the late release stops here;
                // Mouse has been told of it above.
                if (down == s.mouseDown) break;
                s.mouseDown = down;
                if (es) {
                    if (down)
                        es->PointerDown(EventSystem::kMousePointerId, s.mousePosition);
                    else
                        es->PointerUp(EventSystem::kMousePointerId, s.mousePosition);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                s.AddController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                s.RemoveController(e.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The other controllers stay open but silent until they reach the front of the
                // list.
                if (e.caxis.which != s.ActivePad()) break;
                if (auto axis = PadAxis(e.caxis.axis)) SetPadAxis(*axis, e.caxis.value);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.which != s.ActivePad()) break;
                if (auto button = PadButton(e.cbutton.button))
                    Gamepad::SetButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_FINGERDOWN: {
                // The mapper is told of the finger even without a runtime, to keep its record in
                // step with the glass.
                const int id = s.mapper.FingerDown(e.tfinger.fingerId);
                if (es) es->PointerDown(id, s.mapper.FromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = s.mapper.FingerId(e.tfinger.fingerId);
                if (id >= 0 && es) es->PointerMove(id, s.mapper.FromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = s.mapper.FingerUp(e.tfinger.fingerId);
                if (id >= 0 && es) es->PointerUp(id, s.mapper.FromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            }
            default:
                break;
        }
    }
    // Motion at the end of the queue has no later event to push it out and would otherwise wait
    // for the next call.
    s.FlushMove();
    return !s.quit;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(s_->window);
}
// Does not call onQuit. The next PumpEvents still handles its events, then returns false.
void Window::RequestQuit() {
    s_->quit = true;
}
bool Window::quitRequested() const {
    return s_->quit;
}

// Asked of SDL on each call, in points, whereas drawableWidth returns the copy made by the last
// UpdateSizes.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(s_->window, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(s_->window, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    return s_->drawableWidth;
}
int Window::drawableHeight() const {
    return s_->drawableHeight;
}
bool Window::focused() const {
    return s_->focused;
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a zero byte, so it is copied into a string that lives until
    // the call returns.
    SDL_SetWindowTitle(s_->window, std::string(title).c_str());
}

void Window::SetSize(int width, int height) {
    // Sizes below 1 are raised: 0 by 480 asks for 1 by 480. The result is read back, not assumed,
    // as the window system may grant another size.
    SDL_SetWindowSize(s_->window, std::max(width, 1), std::max(height, 1));
    const int oldW = s_->drawableWidth, oldH = s_->drawableHeight;
    s_->UpdateSizes();
    if ((oldW != s_->drawableWidth || oldH != s_->drawableHeight) && onResized)
        onResized(s_->drawableWidth, s_->drawableHeight);
}

void Window::SetFullscreen(bool on) {
    State& s = *s_;
    if (on == s.fullscreen) return;
    // The last moment to read the windowed rectangle; after the switch SDL reports the fullscreen
    // one.
    if (on) s.RememberWindowed();
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("window: cannot ") + (on ? "enter" : "leave") +
                          " fullscreen: " + SDL_GetError());
        return;
    }
    s.fullscreen = on;
    if (!on) {
        SDL_SetWindowSize(s.window, s.windowed.width, s.windowed.height);
        // Moved back only when both coordinates are known; otherwise the position is left to the
        // window system.
        if (s.windowed.x && s.windowed.y) SDL_SetWindowPosition(s.window, *s.windowed.x, *s.windowed.y);
    }
    const int oldW = s.drawableWidth, oldH = s.drawableHeight;
    s.UpdateSizes();
    if ((oldW != s.drawableWidth || oldH != s.drawableHeight) && onResized)
        onResized(s.drawableWidth, s.drawableHeight);
}

bool Window::fullscreen() const {
    return s_->fullscreen;
}

WindowPlacement Window::placement() const {
    // The stored copy may still carry the mode the window was opened with, so the current one is
    // put over it. A 1280 by 720 window that is now fullscreen gives 1280, 720 and true.
    WindowPlacement p = s_->windowed;
    p.fullscreen = s_->fullscreen;
    return p;
}

std::vector<DisplayArea> Window::Displays() {
    std::vector<DisplayArea> out;
    // On an error SDL returns a negative count and the list comes back empty. A display whose
    // bounds cannot be read is left out, so a position in the list need not be SDL's display
    // index.
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Relies on the GL library that Open loads. On some platforms the pointers hold only for the
// context that was current when they were asked for.
void* Window::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

std::weak_ptr<void> Window::lifetime() const {
    // Whoever locks this should let go of the result quickly: a shared_ptr kept past the
    // destructor stops the token from expiring.
    return s_->lifetime;
}

double Window::Now() {
    // The frequency stays fixed while the system runs, so it is read once. At 10,000,000 ticks a
    // second, a counter of 25,000,000 gives 2.5. The counter starts at an arbitrary point, so only
    // differences between two calls mean anything.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void Window::Sleep(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (one per animation frame); waiting here would only block the page.
    (void)seconds;
    return;
#endif
    if (seconds <= 0.0) return;
    // Rounded down so as not to ask for more than was wanted: 0.0167 s becomes 16 ms, and 0.0004 s
    // becomes 0. The system may still wake the thread late.
    SDL_Delay(static_cast<Uint32>(std::floor(seconds * 1000.0)));
}

}  // namespace velkor

#if defined(__SANITIZE_ADDRESS__)
// The display and GL drivers keep a few allocations for the life of the process (D-Bus, X11, Mesa);
// they are not ours to free, so the leak checker of sanitised builds is told to look past them.
extern "C" const char* __lsan_default_suppressions() {
    // Each line is one pattern, matched against the names in an allocation's stack. The literals
    // join into a single string, so each needs its own line break.
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGL.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n";
}
#endif

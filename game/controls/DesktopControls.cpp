/*
 * Plays the game's on-screen controls from keyboard, mouse and controller by sending pointer
 * events to them, so the sticks and buttons react as they do to touch. Each Update takes one
 * Snapshot through Poll, then drives the movement stick, the three attack sticks and the single
 * clicks from it. A Finger carries each stick gesture across frames: Press puts it down, Hold
 * moves it, Release lifts it. Poll uses up the presses it reads, so it must run once per frame and
 * everything else must work from its Snapshot.
 */
#include "game/controls/DesktopControls.h"

#include <cmath>
#include <optional>

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/ShieldItem.h"
#include "game/controls/AttackJoystick.h"
#include "game/controls/MovementJoystick.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toggle.h"

namespace VelkorProject {

using velkor::GameObject;
using velkor::GamepadButton;
using velkor::Joystick;
using velkor::MouseButton;
using velkor::Vector2;
using velkor::Vector3;

namespace {

// Movement uses the base id, the attacks the next three and clicks this one, so a click cannot be
// mixed up with a stick being held.
constexpr int kClickPointer = DesktopControls::kPointerBase + 4;

velkor::EventSystem& Events() {
    return velkor::EventSystem::Current();
}

// The index is 0 for normal, 1 for triple and 2 for power, the same order as the attack arrays in
// Snapshot.
Joystick* AttackStick(int index) {
    switch (index) {
        case 0:
            return AttackJoystick::instance;
        case 1:
            return TripleAttackJoystick::instance;
        default:
            return PowerAttackJoystick::instance;
    }
}

Joystick* MovementStick() {
    if (MovementJoystick::instance) return MovementJoystick::instance;
    // A scene without the game's stick class still walks with the stick the hero reads.
    if (Player* hero = Player::instance)
        if (auto* walk = hero->GetComponent<PlayerMovement>()) return walk->joystick.get();
    return nullptr;
}

// Accepts null, so the result of a search can be passed in directly.
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

bool CallsMethod(const std::vector<velkor::PersistentCall>& calls, const char* method,
                 const velkor::Object* target = nullptr) {
    for (const velkor::PersistentCall& c : calls) {
        if (c.method != method) continue;
        if (!target) return true;
        const velkor::Object* t = c.target.get();
        if (t == target) return true;
        // A call may be bound to the component itself or to the object that carries it; both count
        // as calling the target.
        if (auto* comp = dynamic_cast<const velkor::Component*>(target); comp && t == comp->gameObject())
            return true;
    }
    return false;
}

// The shown button whose click calls `method` (on `target` when given), looked for under `under`
// when that screen is known, else anywhere.
GameObject* ButtonCalling(const char* method, const GameObject* under = nullptr,
                          const velkor::Object* target = nullptr) {
    for (velkor::Button* b : velkor::FindObjectsOfType<velkor::Button>()) {
        if (!CallsMethod(b->onClick.persistentCalls, method, target)) continue;
        if (under && !b->transform()->IsChildOf(under->transform())) continue;
        return b->gameObject();
    }
    return nullptr;
}

GameObject* PauseButton() {
    UIManager* ui = UIManager::instance;
    // Looking under the gameplay canvas keeps a "Pause" button on another screen from being
    // chosen. Without a UIManager any such button will do.
    return ButtonCalling("Pause", ui ? ui->gamePlayCanvas.get() : nullptr);
}

GameObject* ResumeButton() {
    UIManager* ui = UIManager::instance;
    return ButtonCalling("Resume", ui ? ui->pauseCanvas.get() : nullptr);
}

GameObject* BoostSwitch() {
    // The hero's own toggle comes first; the search by method name serves scenes where it is not
    // set or not shown.
    if (Player* hero = Player::instance)
        if (auto* walk = hero->GetComponent<PlayerMovement>())
            if (velkor::Toggle* t = walk->boostToggle.get(); t && Shown(t->gameObject()))
                return t->gameObject();
    for (velkor::Toggle* t : velkor::FindObjectsOfType<velkor::Toggle>())
        if (CallsMethod(t->onValueChanged.persistentCalls, "SetSpeedBoost")) return t->gameObject();
    return nullptr;
}

template <typename Item>
GameObject* ItemButton() {
    Item* item = Item::instance;
    if (!item) return nullptr;
    // An item that is itself a shown button is clicked directly. Otherwise the target matters: the
    // items share the method name "Use", so the name alone could pick another item's button.
    if (item->template GetComponent<velkor::Button>() && Shown(item->gameObject())) return item->gameObject();
    return ButtonCalling("Use", nullptr, item);
}

}  // namespace

void DesktopControls::Reflect(velkor::TypeBuilder<DesktopControls>& t) {
    t.Field("holdTime", &DesktopControls::holdTime)
        .Field("cancelRadius", &DesktopControls::cancelRadius)
        .Field("pauseOnFocusLoss", &DesktopControls::pauseOnFocusLoss)
        .Method("TogglePause", &DesktopControls::TogglePause)
        .Property("IsRunShowing", &DesktopControls::IsRunShowing);
}

void DesktopControls::OnEnable() {
    bindings_ = ControlBindings::Load();
    bindingsVersion_ = ControlBindings::version();
    move_.pointerId = kPointerBase;
    // The attacks get kPointerBase + 1, + 2 and + 3.
    for (int i = 0; i < 3; ++i) attacks_[static_cast<size_t>(i)].pointerId = kPointerBase + 1 + i;
    // Presses made before the controls existed are not replayed.
    (void)Poll();
    // Registered under this, which is the handle OnDisable uses to remove it.
    velkor::Application::focusChanged.Add([this](bool focused) { OnFocusChanged(focused); }, this);
}

void DesktopControls::OnDisable() {
    velkor::Application::focusChanged.Remove(this);
    // Without this a stick held at that moment would stay pressed, with no Update left to lift it.
    LetGoAll();
}

// Compares press counts instead of held states, so a press and release between two frames still
// registers. From last = 4 to now = 6 is one fresh result, not two. Reading uses the press up:
// asking again in the same poll gives false.
bool DesktopControls::Fresh(std::uint64_t now, std::uint64_t& last) {
    const bool fresh = now > last;
    last = now;  // a Reset of the device lowers the count: start again from there
    return fresh;
}

DesktopControls::Input DesktopControls::Key(const std::string& name) {
    // A name not seen before starts at 0, so a key pressed earlier would read as fresh the first
    // time. That is why OnEnable and the rebinding branch of Poll bring the counts up to date.
    return {velkor::Keyboard::IsHeld(name), Fresh(velkor::Keyboard::Presses(name), keyPresses_[name])};
}

DesktopControls::Input DesktopControls::Pad(GamepadButton b) {
    return {velkor::Gamepad::IsHeld(b), Fresh(velkor::Gamepad::Presses(b), padPresses_[static_cast<int>(b)])};
}

DesktopControls::Input DesktopControls::Keys(ControlAction a) {
    Input r;
    for (const std::string& name : bindings_.Keys(a)) {
        if (name.empty()) continue;
        // Both slots are read even when the first is already fresh; a skipped one would keep its
        // press and report it in a later frame.
        const Input i = Key(name);
        r.held = r.held || i.held;
        r.fresh = r.fresh || i.fresh;
    }
    return r;
}

DesktopControls::Input DesktopControls::Pads(ControlAction a) {
    Input r;
    for (const std::string& name : bindings_.Pads(a)) {
        const std::optional<GamepadButton> b = ControlBindings::PadButton(name);
        // Covers empty slots as well as unknown names.
        if (!b) continue;
        const Input i = Pad(*b);
        r.held = r.held || i.held;
        r.fresh = r.fresh || i.fresh;
    }
    return r;
}

DesktopControls::Snapshot DesktopControls::Poll() {
    using velkor::Gamepad;
    using A = ControlAction;
    // Rebinding in the settings takes effect at once.
    if (bindingsVersion_ != ControlBindings::version()) {
        bindings_ = ControlBindings::Load();
        bindingsVersion_ = ControlBindings::version();
        // The press that chose a new binding (and any before it) is not an action.
        for (int a = 0; a < ControlBindings::kActionCount; ++a) {
            for (const std::string& k : bindings_.Keys(static_cast<A>(a)))
                if (!k.empty()) keyPresses_[k] = velkor::Keyboard::Presses(k);
            for (const std::string& p : bindings_.Pads(static_cast<A>(a)))
                if (auto b = ControlBindings::PadButton(p))
                    padPresses_[static_cast<int>(*b)] = Gamepad::Presses(*b);
        }
    }
    Snapshot s;
    auto any = [](std::initializer_list<Input> inputs) {
        Input r;
        for (const Input& i : inputs) {
            r.held = r.held || i.held;
            r.fresh = r.fresh || i.fresh;
        }
        return r;
    };
    auto mouse = [this](MouseButton b) {
        return Input{velkor::Mouse::IsHeld(b),
                     Fresh(velkor::Mouse::Presses(b), mousePresses_[static_cast<size_t>(b)])};
    };

    // Opposite directions held together cancel out: 1 - 1 = 0.
    const auto axis = [](Input plus, Input minus) {
        return (plus.held ? 1.0f : 0.0f) - (minus.held ? 1.0f : 0.0f);
    };
    // Normalising keeps a diagonal at length 1: right and up give about (0.71, 0.71), not (1, 1).
    s.keysMove =
        Vector2{axis(Keys(A::MoveRight), Keys(A::MoveLeft)), axis(Keys(A::MoveUp), Keys(A::MoveDown))}
            .normalized();
    // Controller buttons bound to the moves walk as the keys do; else the left stick.
    const Vector2 padButtons =
        Vector2{axis(Pads(A::MoveRight), Pads(A::MoveLeft)), axis(Pads(A::MoveUp), Pads(A::MoveDown))}
            .normalized();
    s.padMove = padButtons != Vector2{} ? padButtons : Gamepad::LeftStick();
    s.rightStick = Gamepad::RightStick();

    s.attackKeys = {Keys(A::NormalAttack), Keys(A::TripleAttack), Keys(A::PowerAttack)};
    s.attackMouse = {mouse(MouseButton::Left), mouse(MouseButton::Right), mouse(MouseButton::Middle)};
    s.attackPad = {Pads(A::NormalAttack), Pads(A::TripleAttack), Pads(A::PowerAttack)};
    const bool stickOut = s.rightStick.x != 0.0f || s.rightStick.y != 0.0f;
    // The stick has no press count, so a fresh push is one that was at the centre in the previous
    // poll.
    s.rightStickHeld = {stickOut, stickOut && !rightStickWasHeld_};
    rightStickWasHeld_ = stickOut;

    s.dive = any({Keys(A::Dive), Pads(A::Dive)}).fresh;
    s.boost = any({Keys(A::Boost), Pads(A::Boost)}).fresh;
    s.items = {any({Keys(A::HealthItem), Pads(A::HealthItem)}).fresh,
               any({Keys(A::ShieldItem), Pads(A::ShieldItem)}).fresh,
               any({Keys(A::BrahmastraItem), Pads(A::BrahmastraItem)}).fresh};
    s.pause = any({Keys(A::Pause), Pads(A::Pause)}).fresh;
    return s;
}

void DesktopControls::Update() {
    const Snapshot in = Poll();
    DriveMovement(in);
    for (int i = 0; i < 3; ++i) DriveAttack(i, in);

    if (in.dive) Click(ButtonCalling("Dive"));
    if (in.boost) Click(BoostSwitch());
    if (in.items[0]) Click(ItemButton<HealthItem>());
    if (in.items[1]) Click(ItemButton<ShieldItem>());
    if (in.items[2]) Click(ItemButton<BrahmastraItem>());
    if (in.pause) TogglePause();
}

void DesktopControls::DriveMovement(const Snapshot& in) {
    // Keys replace the controller's value while they point somewhere; the two are not added.
    const Vector2 value = in.keysMove != Vector2{} ? in.keysMove : in.padMove;
    const bool wanted = value != Vector2{};
    // Letting go is forced, since a walk has no aim that must be read before it ends.
    if (move_.down && (!wanted || !move_.stick)) {
        Release(move_, true);
        return;
    }
    if (!wanted) return;
    // The walk follows the keys as long as they are held, so it picks up as soon as a stick shows.
    if (!move_.down && !Press(move_, MovementStick(), Source::Keys)) return;
    Hold(move_, value);
}

void DesktopControls::DriveAttack(int index, const Snapshot& in) {
    Finger& f = attacks_[static_cast<size_t>(index)];
    const auto i = static_cast<size_t>(index);
    // While a controller attack aims with the right stick, the stick does not also drive the normal
    // attack.
    const bool stickTaken = (attacks_[1].down && attacks_[1].source == Source::PadButtons) ||
                            (attacks_[2].down && attacks_[2].source == Source::PadButtons);
    // A stick pushed out during a controller attack loses its fresh moment here, so it starts no
    // normal attack when that ends; it must return to the centre first.
    const Input stick = index == 0 && !stickTaken ? in.rightStickHeld : Input{};

    // Asks about the input that began the attack, so letting go of the mouse does not end an
    // attack started by a key.
    auto held = [&](Source s) {
        switch (s) {
            case Source::Keys:
                return in.attackKeys[i].held;
            case Source::Mouse:
                return in.attackMouse[i].held;
            case Source::PadButtons:
                return in.attackPad[i].held;
            case Source::PadStick:
                // Reads the raw stick, not the filtered one above, so a normal attack already
                // under way goes on when a button attack starts.
                return index == 0 && in.rightStickHeld.held;
            default:
                return false;
        }
    };

    if (!f.down) {
        Source s = Source::None;
        // The first fresh source wins, in the order keys, mouse, buttons, stick. The mouse test
        // uses the place where the press landed, not where the pointer is now, and needs the
        // MouseButton values to follow the attack order.
        if (in.attackKeys[i].fresh)
            s = Source::Keys;
        else if (in.attackMouse[i].fresh &&
                 !Events().ObjectAt(velkor::Mouse::PressPosition(static_cast<MouseButton>(index))))
            s = Source::Mouse;  // over the UI the mouse is a finger of its own
        else if (in.attackPad[i].fresh)
            s = Source::PadButtons;
        else if (stick.fresh)
            s = Source::PadStick;
        if (s == Source::None || !Press(f, AttackStick(index), s)) return;
        // Pressed and let go again since the last frame: a tap.
        if (!held(s)) Release(f, true);
        // A refused press is not tried again, because its freshness is used up; the player has to
        // press anew. Movement differs, as it goes by what is held.
        return;
    }
    // The stick has gone, so nothing can read the aim and there is no reason to wait.
    if (!f.stick) {
        Release(f, true);
        return;
    }
    // Must run before the release below, which is refused while a push is pending. A refused
    // release leaves the finger down and is tried again next frame.
    TrackPush(f);
    if (!held(f.source)) {
        Release(f);
        return;
    }
    // Until holdTime has passed the stick stays centred, so a short press releases at (0, 0). Real
    // time is used, so the game's time scale does not change how long a hold takes.
    if (velkor::Time::realtimeSinceStartup - f.pressedAt >= static_cast<double>(holdTime))
        Hold(f, AimValue(f, in));
}

Vector2 DesktopControls::AimValue(const Finger& f, const Snapshot& in) const {
    // Attacks from keys aim with the mouse too. For the controller, returning f.value makes Hold
    // do nothing, which keeps the last direction.
    switch (f.source) {
        case Source::Keys:
        case Source::Mouse:
            return MouseAim();
        case Source::PadStick:
        case Source::PadButtons:
            // A spring-back to the centre keeps the direction last aimed.
            return in.rightStick != Vector2{} ? in.rightStick.normalized() : f.value;
        default:
            return {};
    }
}

// Gives a direction of length 1, or zero when the pointer is within cancelRadius of the hero,
// which brings the stick back to its centre.
Vector2 DesktopControls::MouseAim() const {
    const Vector2 mouse = velkor::Mouse::position();
    Player* hero = Player::instance;
    velkor::Camera* cam = velkor::Camera::main();
    if (!hero || !cam) {
        // Nothing to aim from: the centre of the view stands in for the hero.
        const Vector2 d = mouse - Vector2{static_cast<float>(velkor::Screen::width),
                                          static_cast<float>(velkor::Screen::height)} *
                                      0.5f;
        return d.magnitude() <= velkor::Screen::FromReference({cancelRadius, 0}).x ? Vector2{}
                                                                                   : d.normalized();
    }
    const Vector3 heroPos = hero->transform()->position();
    const Vector3 onScreen = cam->WorldToScreenPoint(heroPos);
    const Vector2 screenDelta = mouse - Vector2{onScreen.x, onScreen.y};
    // The radius is given in reference units and converted to screen pixels before the comparison.
    if (screenDelta.magnitude() <= velkor::Screen::FromReference({cancelRadius, 0}).x) return {};
    // The point of the hero's ground plane under the pointer gives the world direction the stick
    // must show (stick x is world x, stick y world z); a camera looking level falls back to the
    // direction on screen.
    const velkor::Ray ray = cam->ScreenPointToRay(mouse);
    // A nearly level ray would divide by almost zero below.
    if (std::abs(ray.direction.y) > 1e-4f) {
        // A camera at height 10 looking at a hero at height 0 with direction.y = -0.5 gives t =
        // -10 / -0.5 = 20. With direction.y = +0.5, t is -20: the plane lies behind, and the
        // screen direction is used.
        const float t = (heroPos.y - ray.origin.y) / ray.direction.y;
        if (t > 0.0f) {
            const Vector3 p = ray.GetPoint(t);
            const Vector2 ground{p.x - heroPos.x, p.z - heroPos.z};
            // A point almost under the hero has no usable direction.
            if (ground.magnitude() > 1e-4f) return ground.normalized();
        }
    }
    return screenDelta.normalized();
}

// Puts a finger down on the stick and returns whether it did. A stick already held, by a real
// finger for instance, is left alone. All refusals come before the first change, so f stays as it
// was.
bool DesktopControls::Press(Finger& f, Joystick* stick, Source source) {
    if (!stick || !Shown(stick->gameObject()) || stick->isHeld()) return false;
    const Vector2 at = stick->GestureFor({}).press;
    // Only a press that lands on the stick: anything over it (another screen) or under it, when the
    // stick is switched off, must not get a click it was not meant for. A switched-off stick is
    // still hit and then ignores the press, as it does a finger's.
    GameObject* hit = Events().ObjectAt(at);
    if (!hit || (hit != stick->gameObject() && !hit->transform()->IsChildOf(stick->transform())))
        return false;
    Events().PointerDown(f.pointerId, at);
    f.stick = stick;
    f.down = true;
    f.source = source;
    f.pressedAt = velkor::Time::realtimeSinceStartup;
    f.value = {};
    f.last = at;
    f.pushPending = false;
    f.fixedAfterPush = -1;
    return true;
}

Vector2 DesktopControls::HoldPoint(const Joystick& stick, Vector2 value) const {
    // The base sits where the press landed (and may have followed a dynamic stick's finger).
    if (velkor::RectTransform* base = stick.background.get(); base && stick.pointerId() >= 0) {
        // For a base 200 pixels wide and high the radius is 100, so the value (0, 1) gives a point
        // 100 above the pivot.
        const Vector2 radius = base->GetScreenRect().size() * 0.5f;
        return base->GetScreenPivot() + Vector2{value.x * radius.x, value.y * radius.y};
    }
    // The stick has not taken the press yet, so the point is worked out from the gesture it would
    // expect.
    return stick.GestureFor(value).hold;
}

void DesktopControls::Hold(Finger& f, Vector2 value) {
    // An unchanged value sends no event, so calling this every frame costs nothing while the aim
    // is still.
    if (!f.down || !f.stick || value == f.value) return;
    // Only the first push away from the centre starts the wait; later turns do not prolong it.
    if (f.value == Vector2{} && value != Vector2{} && !f.pushPending) {
        f.pushPending = true;
        f.pushFrame = velkor::Time::frameCount;
        f.fixedAfterPush = -1;
    }
    f.value = value;
    // Kept because Release lifts the finger at this same point; another point could alter the
    // final aim.
    f.last = HoldPoint(*f.stick, value);
    Events().PointerMove(f.pointerId, f.last);
}

void DesktopControls::TrackPush(Finger& f) {
    if (!f.pushPending) return;
    // The push reaches the stick in the input step of the frame after it was queued, after that
    // frame's physics steps; a physics step after that one has read it.
    const long long frame = velkor::Time::frameCount;
    if (frame <= f.pushFrame) return;
    // A push in frame 10 is left alone in frame 10. Frame 11 notes the step count, say 500, and
    // the push is settled in the first later frame that sees 501 or more. Fast frames without a
    // physics step just keep waiting.
    if (f.fixedAfterPush < 0) {
        f.fixedAfterPush = velkor::Time::fixedStepCount;
        return;
    }
    if (velkor::Time::fixedStepCount > f.fixedAfterPush) f.pushPending = false;
}

// Returns false when the finger has to stay down. Without that wait, a release soon after the push
// could reset the stick before a physics step had read the aim. Force skips the wait; a finger
// already up counts as released.
bool DesktopControls::Release(Finger& f, bool force) {
    if (!f.down) return true;
    if (f.pushPending && !force) return false;
    Events().PointerUp(f.pointerId, f.last);
    f.down = false;
    f.source = Source::None;
    f.stick = nullptr;
    f.value = {};
    f.pushPending = false;
    return true;
}

void DesktopControls::LetGoAll() {
    // During shutdown there may be no runtime left, and so no event system to send to.
    if (!velkor::Runtime::HasCurrent()) return;
    auto centre = [this](Finger& f) {
        if (!f.down) return;
        // Moving back to the centre first makes the release report a centred stick instead of the
        // last aim.
        if (f.stick && f.value != Vector2{}) {
            f.last = HoldPoint(*f.stick, {});
            Events().PointerMove(f.pointerId, f.last);
        }
        Release(f, true);
    };
    centre(move_);
    for (Finger& f : attacks_) centre(f);
}

void DesktopControls::Click(GameObject* element) {
    // Takes null and hidden elements quietly, so Update can pass in search results unchecked.
    if (Shown(element)) Events().ClickCentre(element, kClickPointer);
}

bool DesktopControls::IsRunShowing() const {
    // With a UIManager the canvases decide first, and the pause button must be shown as well.
    // Without one, the two buttons are the only evidence.
    if (UIManager* ui = UIManager::instance) {
        if (!Shown(ui->gamePlayCanvas.get()) || Shown(ui->pauseCanvas.get())) return false;
        return Shown(PauseButton());
    }
    return Shown(PauseButton()) && !Shown(ResumeButton());
}

void DesktopControls::TogglePause() {
    // Resume is tried first, since a pause button may still be showing under the pause screen.
    // When neither state applies, as in a menu, nothing is clicked.
    if (GameObject* resume = ResumeButton(); Shown(resume)) {
        Click(resume);
        return;
    }
    if (IsRunShowing()) Click(PauseButton());
}

void DesktopControls::OnFocusChanged(bool focused) {
    // Coming back does not resume the run; the player does that.
    if (focused) return;
    // Done even when pauseOnFocusLoss is off, so no stick stays held while the player is
    // elsewhere.
    LetGoAll();
    if (pauseOnFocusLoss && IsRunShowing()) Click(PauseButton());
}

}  // namespace VelkorProject

/*
 * Turns script words into pointer events on the current EventSystem, as if fingers touched the
 * screen. A click is sent to an object's centre, a touch uses the finger id the script names, and
 * a stick is held by a pointer of its own between commands. The table of held sticks is shared by
 * stick and release, so release works only after a stick command on the same object. Arguments
 * that do not fit throw ValueError, which the runner reports as a script error.
 */
#include "platform/automation/InputCommands.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/DeviceCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptValue.h"
#include "platform/automation/Target.h"
#include "platform/core/Reflection.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Screen.h"

namespace velkor {

namespace {

// Pixel positions and stick values; far beyond any screen, and within what a float holds.
float Number(const std::string& word, const char* what) {
    // The bound is checked on the double, before it is narrowed: 1000000 passes, 1000001 throws.
    constexpr double kLimit = 1e6;
    const double d = ScriptValue::Number(word, what);
    if (std::fabs(d) > kLimit)
        throw ValueError(std::string(what) + " is at most 1e6 either way, got " + word);
    return static_cast<float>(d);
}

// Sticks held by the script, each by its own pointer (ids from 200 up, apart from mouse and fingers).
struct HeldStick {
    int pointerId;
    // Where the pointer was last moved to; release lifts it at this point.
    Vector2 last;
};
// One table for the whole process, built at first use, so that the separate stick and release
// handlers see the same entries. The key is the stick's address.
std::map<const Object*, HeldStick>& Held() {
    static std::map<const Object*, HeldStick> held;
    return held;
}

// Accepts the stick component or the object carrying it, and throws rather than return null, so
// callers use the result unchecked.
Joystick* StickOf(const std::string& target) {
    Object* o = Target::ResolveObject(target);
    if (auto* j = dynamic_cast<Joystick*>(o)) return j;
    GameObject* go = detail::AsGameObject(o);
    Joystick* j = go ? go->GetComponent<Joystick>() : nullptr;
    if (!j) throw ValueError("\"" + target + "\" has no on-screen stick");
    return j;
}

}  // namespace

void RegisterInputCommands() {
    RegisterDeviceCommands();
    ScriptRunner::RegisterCommand("click", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (args.size() != 1) throw ValueError("usage: click OBJECT");
        GameObject* go = detail::AsGameObject(Target::ResolveObject(args[0]));
        if (!go || !EventSystem::Current().ClickCentre(go))
            throw ValueError("\"" + args[0] + "\" is not a UI element that can be clicked");
        return {{"cmd", "click"}, {"target", args[0]}};
    });
    ScriptRunner::RegisterCommand("touch", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (args.size() != 4 || (args[0] != "down" && args[0] != "move" && args[0] != "up"))
            throw ValueError("usage: touch down|move|up FINGER X Y");
        // The limit of 99 keeps a script's fingers below the ids from 200 up that held sticks use.
        const int id = static_cast<int>(ScriptValue::Integer(args[1], "FINGER", 0, 99));
        const Vector2 reference{Number(args[2], "X"), Number(args[3], "Y")};
        // Scripts write reference pixels and events take screen pixels. The reply below repeats
        // the reference numbers, so it reads the same at any window size.
        const Vector2 p = Screen::FromReference(reference);
        if (args[0] == "down") EventSystem::Current().PointerDown(id, p);
        if (args[0] == "move") EventSystem::Current().PointerMove(id, p);
        if (args[0] == "up") EventSystem::Current().PointerUp(id, p);
        return {
            {"cmd", "touch"}, {"phase", args[0]}, {"finger", id}, {"position", {reference.x, reference.y}}};
    });
    ScriptRunner::RegisterCommand("stick", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (args.size() != 3) throw ValueError("usage: stick OBJECT H V");
        Joystick* stick = StickOf(args[0]);
        const Vector2 value{Number(args[1], "H"), Number(args[2], "V")};
        const StickGesture g = stick->GestureFor(value);
        auto& held = Held();
        auto it = held.find(stick);
        // The first command for a stick presses before it drags; later ones find the entry and
        // only move the same pointer. With nothing held the first stick gets id 200, and a second
        // one held beside it gets 201.
        if (it == held.end()) {
            const int id = 200 + static_cast<int>(held.size());
            EventSystem::Current().PointerDown(id, g.press);
            it = held.emplace(stick, HeldStick{id, g.hold}).first;
        }
        EventSystem::Current().PointerMove(it->second.pointerId, g.hold);
        it->second.last = g.hold;
        return {{"cmd", "stick"}, {"target", args[0]}, {"value", {value.x, value.y}}};
    });
    ScriptRunner::RegisterCommand("release", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (args.size() != 1) throw ValueError("usage: release OBJECT");
        Joystick* stick = StickOf(args[0]);
        auto& held = Held();
        auto it = held.find(stick);
        if (it == held.end()) throw ValueError("\"" + args[0] + "\" is not held");
        EventSystem::Current().PointerUp(it->second.pointerId, it->second.last);
        // Forgetting the stick makes the next stick command press again instead of moving a
        // pointer that is already up.
        held.erase(it);
        return {{"cmd", "release"}, {"target", args[0]}};
    });
}

}  // namespace velkor

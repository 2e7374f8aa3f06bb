/*
 * Lets scripts feed mouse, controller and focus input by command. Each handler checks its words,
 * builds one InputEvent, hands it to ReplayPlayer::Apply and returns a small JSON reply. Bad words
 * throw before Apply is reached, so a refused command injects nothing. RegisterDeviceCommands ties
 * the handlers to their names in ScriptRunner.
 */
#include "platform/automation/DeviceCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptValue.h"
#include "platform/core/InputTap.h"
#include "platform/input/Gamepad.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayPlayer.h"
#include "platform/ui/Screen.h"

namespace velkor {

namespace {

using Args = std::vector<std::string>;

// Both words are checked before Screen::FromReference converts the pair; the bound also keeps the
// cast to float in range.
Vector2 ScreenPoint(const std::string& x, const std::string& y) {
    auto number = [](const std::string& word, const char* what) {
        const double d = ScriptValue::Number(word, what);
        if (std::fabs(d) > 1e6)
            throw ValueError(std::string(what) + " is at most 1e6 either way, got " + word);
        return static_cast<float>(d);
    };
    return Screen::FromReference({number(x, "X"), number(y, "Y")});
}

// The code of `name` among the names `nameOf` gives for 0, 1, 2...
int CodeOf(const std::string& name, const char* (*nameOf)(int), const char* noun) {
    // The index is the code, so `nameOf` must return null right after its last name; a null any
    // earlier would hide the names behind it.
    for (int code = 0; const char* n = nameOf(code); ++code)
        if (name == n) return code;
    throw ValueError(std::string("unknown ") + noun + " \"" + name + "\"");
}

Json Mouse(const Args& a) {
    const char* usage = "usage: mouse move X Y | mouse down|up left|right|middle X Y";
    InputEvent e;
    if (a.size() == 3 && a[0] == "move") {
        e.kind = InputEvent::Kind::MouseMove;
        const Vector2 p = ScreenPoint(a[1], a[2]);
        e.x = p.x;
        e.y = p.y;
    } else if (a.size() == 4 && (a[0] == "down" || a[0] == "up")) {
        e.kind = a[0] == "down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        e.code = CodeOf(a[1], ReplayFile::MouseButtonName, "mouse button");
        const Vector2 p = ScreenPoint(a[2], a[3]);
        e.x = p.x;
        e.y = p.y;
    } else {
        throw ValueError(usage);
    }
    ReplayPlayer::Apply(e);
    // The reply echoes the words, not the converted point: "mouse down left 10 20" gives phase
    // "down" and button "left".
    Json j = {{"cmd", "mouse"}, {"phase", a[0]}};
    if (a.size() == 4) j["button"] = a[1];
    return j;
}

Json Pad(const Args& a) {
    const char* usage = "usage: pad connect|disconnect | pad button NAME down|up | pad axis NAME VALUE";
    InputEvent e;
    if (a.size() == 1 && (a[0] == "connect" || a[0] == "disconnect")) {
        e.kind = InputEvent::Kind::GamepadConnected;
        e.on = a[0] == "connect";
    } else if (a.size() == 3 && a[0] == "button" && (a[2] == "down" || a[2] == "up")) {
        e.kind = InputEvent::Kind::GamepadButton;
        e.code = CodeOf(a[1], ReplayFile::GamepadButtonName, "controller button");
        // Checked after the lookup because the triggers have button codes too, but here they take
        // a value through "pad axis".
        if (e.code == static_cast<int>(GamepadButton::LeftTrigger) ||
            e.code == static_cast<int>(GamepadButton::RightTrigger))
            throw ValueError("the triggers are axes: pad axis " + a[1] + " VALUE");
        e.on = a[2] == "down";
    } else if (a.size() == 3 && a[0] == "axis") {
        e.kind = InputEvent::Kind::GamepadAxis;
        e.code = CodeOf(a[1], ReplayFile::GamepadAxisName, "controller axis");
        const double v = ScriptValue::Number(a[2], "VALUE");
        if (v < -1.0 || v > 1.0) throw ValueError("VALUE is -1..1, got " + a[2]);
        e.x = static_cast<float>(v);
    } else {
        throw ValueError(usage);
    }
    // Comes after parsing, so a mistyped command gets its own message even with no controller.
    // Connect and disconnect are exempt, since connecting is what ends this state.
    if (e.kind != InputEvent::Kind::GamepadConnected && !Gamepad::IsConnected())
        throw ValueError("no controller is connected (pad connect)");
    ReplayPlayer::Apply(e);
    Json j = {{"cmd", "pad"}, {"action", a[0]}};
    // The action doubles as the key for the name: "pad axis NAME 0.5" adds "axis": NAME, and the
    // value is not echoed.
    if (a.size() == 3) j[a[0]] = a[1];
    return j;
}

Json Focus(const Args& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) throw ValueError("usage: focus on|off");
    ReplayPlayer::Apply(InputEvent::Of(InputEvent::Kind::Focus, 0, 0.0f, 0.0f, a[0] == "on"));
    return {{"cmd", "focus"}, {"focused", a[0] == "on"}};
}

}  // namespace

// Has to run before a script uses these commands. The handlers ignore the runner they are given,
// as Apply needs just the event.
void RegisterDeviceCommands() {
    ScriptRunner::RegisterCommand("mouse", [](ScriptRunner&, const Args& a) { return Mouse(a); });
    ScriptRunner::RegisterCommand("pad", [](ScriptRunner&, const Args& a) { return Pad(a); });
    ScriptRunner::RegisterCommand("focus", [](ScriptRunner&, const Args& a) { return Focus(a); });
}

}  // namespace velkor

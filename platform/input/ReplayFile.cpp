/*
 * Writes a run's header, events, commands and end as single JSON lines and reads such a text back
 * into a Replay. Parse cuts the text into lines and wraps each in a LineReader; the first goes to
 * ReadHeader, the end line is handled in Parse itself, and the others go to ReadEntry together
 * with the frame of the entry before. The name tables at the top serve both directions, so a name
 * changed there changes what is written and what is accepted. The writers add no line feed: the
 * caller must end each line with one, or Parse refuses the last.
 */
#include "platform/input/ReplayFile.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/core/ContentError.h"
#include "platform/core/ContentReader.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Mouse.h"

namespace velkor {

namespace {

// A name's position is its code: CodeOf returns the index, and ReplayPlayer casts it to
// MouseButton. Reordering the names would change what existing replays press.
constexpr std::array<const char*, 3> kMouseButtons = {"left", "right", "middle"};
// In the order of GamepadButton and GamepadAxis.
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> kPadButtons = {"a",
                                                                                            "b",
                                                                                            "x",
                                                                                            "y",
                                                                                            "back",
                                                                                            "guide",
                                                                                            "start",
                                                                                            "left_stick",
                                                                                            "right_stick",
                                                                                            "left_shoulder",
                                                                                            "right_shoulder",
                                                                                            "dpad_up",
                                                                                            "dpad_down",
                                                                                            "dpad_left",
                                                                                            "dpad_right",
                                                                                            "left_trigger",
                                                                                            "right_trigger"};
// The trigger names are also in kPadButtons; they can't clash, since "pad_button" lines are looked
// up there and "pad_axis" lines here. Both arrays take their size from the enum's Count, so a new
// enum value needs a name as well: a short list would be filled up with null pointers, and CodeOf
// compares strings with every slot.
constexpr std::array<const char*, static_cast<size_t>(GamepadAxis::Count)> kPadAxes = {
    "left_x", "left_y", "right_x", "right_y", "left_trigger", "right_trigger"};

// The inverse of CodeOf: for the mouse buttons code 2 gives "middle", while 3 and -1 give nullptr.
template <size_t N>
const char* NameAt(const std::array<const char*, N>& names, int code) {
    return code >= 0 && static_cast<size_t>(code) < N ? names[static_cast<size_t>(code)] : nullptr;
}

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
// Searched by kind when writing and by name when reading. "dt", "command" and "end" are missing
// because they are not input events; ReadEntry and Parse deal with them before this table is
// consulted.
constexpr std::array<KindName, 13> kKinds = {{
    {InputEvent::Kind::PointerDown, "pointer_down"},
    {InputEvent::Kind::PointerMove, "pointer_move"},
    {InputEvent::Kind::PointerUp, "pointer_up"},
    {InputEvent::Kind::KeyDown, "key_down"},
    {InputEvent::Kind::KeyUp, "key_up"},
    {InputEvent::Kind::MouseDown, "mouse_down"},
    {InputEvent::Kind::MouseUp, "mouse_up"},
    {InputEvent::Kind::MouseMove, "mouse_move"},
    {InputEvent::Kind::GamepadConnected, "pad_connected"},
    {InputEvent::Kind::GamepadButton, "pad_button"},
    {InputEvent::Kind::GamepadAxis, "pad_axis"},
    {InputEvent::Kind::Focus, "focus"},
    {InputEvent::Kind::ScreenSize, "screen"},
}};

const char* KindNameOf(InputEvent::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    // A kind without a row still gets written, but ReadEntry finds no "?" in the table and refuses
    // the line as an unknown event.
    return "?";
}

// One line's object, read with the line's own reader; every fault carries the line's number.
class LineReader {
   public:
    // The parse happens in the body and not in the initialiser list, so that a syntax error can be
    // caught and given the file's line number. Once the constructor is through, the root is known
    // to be an object, which Has, OnlyMembers and Need build on.
    LineReader(std::string_view text, const std::string& file, int line) : file_(file), line_(line) {
        try {
            reader_.emplace(ContentReader::Parse(text, file));
        } catch (const ContentError& e) {
            Rethrow(e);
        }
        if (!root().is_object())
            Fail("", "a replay line is a JSON object, got " + ContentReader::Show(root()));
    }

    [[nodiscard]] const Json& root() const { return reader_->root(); }
    [[nodiscard]] bool Has(const char* key) const { return root().contains(key); }

    // The members the line may have besides those it must: anything else is an error.
    void OnlyMembers(std::initializer_list<const char*> allowed, const std::string& what) const {
        // This finds surplus members only. A missing one shows up when Need looks for it, so a
        // kind's exact set of members is enforced by the two together: a new member has to be
        // added to the list here and read as well.
        for (const auto& item : root().items()) {
            bool known = false;
            for (const char* a : allowed) known = known || item.key() == a;
            if (!known) Fail("/" + item.key(), what + ": unknown member \"" + item.key() + "\"");
        }
    }
    const Json& Need(const char* key, const std::string& what) const {
        const Json* v = ContentReader::Member(root(), key);
        // An absent member has no position of its own, so the fault points at the whole object.
        if (!v) Fail("", what + ": missing \"" + key + "\"");
        return *v;
    }
    long long Integer(const char* key, const std::string& what, long long lo, long long hi) const {
        // Need runs inside the guarded call too; its fault passes through Rethrow and keeps its
        // line, column and reason.
        return Guard(
            [&] { return reader_->Integer(Need(key, what), Pointer(key), Label(what, key), lo, hi); });
    }
    float Float(const char* key, const std::string& what) const {
        const float f =
            Guard([&] { return reader_->Float(Need(key, what), Pointer(key), Label(what, key)); });
        // Tested after the conversion to float, so that no infinity or NaN gets into a position,
        // an axis value or a frame time.
        if (!std::isfinite(f)) Fail(Pointer(key), Label(what, key) + ": not a finite number");
        return f;
    }
    double Double(const char* key, const std::string& what) const {
        const Json& v = Need(key, what);
        if (!v.is_number())
            Fail(Pointer(key), Label(what, key) + ": expected a number, got " + ContentReader::Show(v));
        return v.get<double>();
    }
    std::string String(const char* key, const std::string& what) const {
        return Guard([&] { return reader_->String(Need(key, what), Pointer(key), Label(what, key)); });
    }
    bool Bool(const char* key, const std::string& what) const {
        return Guard([&] { return reader_->Bool(Need(key, what), Pointer(key), Label(what, key)); });
    }

    // The pointer is a JSON pointer such as "/f", or "" for the whole object, and supplies only
    // the column. The line comes from line_, because the reader was given one line's text and
    // can't know where in the file it stood. Without a reader the position is a default one.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const {
        const TextPosition at = reader_ ? reader_->Locate(pointer) : TextPosition{};
        throw ContentError(file_, line_, at.column, reason);
    }

   private:
    static std::string Pointer(const char* key) { return std::string("/") + key; }
    static std::string Label(const std::string& what, const char* key) { return what + ": " + key; }

    // Runs one read and passes on its result. A ContentError from the reader knows only the single
    // line it was given, so it is replaced by one that carries the file's line number. Nothing
    // needs returning after the catch, since Rethrow doesn't come back.
    template <typename F>
    auto Guard(F&& f) const -> decltype(f()) {
        try {
            return f();
        } catch (const ContentError& e) {
            Rethrow(e);
        }
    }
    // Keeps the column, reason and path of the first error; only file and line are replaced.
    [[noreturn]] void Rethrow(const ContentError& e) const {
        throw ContentError(file_, line_, e.column, e.reason, e.path);
    }

    // A reference, not a copy: the caller's string must outlive the reader. In Parse it is the
    // function's own parameter, which does.
    const std::string& file_;
    int line_;
    std::optional<ContentReader> reader_;
};

// Turns a name into its index by an exact, case-sensitive comparison: "right" in kMouseButtons
// gives 1. An unknown name ends in Fail, which throws, so there is no code for "not found" that a
// caller would have to check.
template <size_t N>
int CodeOf(const LineReader& r, const char* key, const std::string& what,
           const std::array<const char*, N>& names, const char* noun) {
    const std::string name = r.String(key, what);
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    r.Fail(std::string("/") + key, what + ": unknown " + noun + " \"" + name + "\"");
}

// A frame's real time: above 0 and at most a second (a longer stall still advances the game by
// Time::maximumDeltaTime only, but is kept as it was measured).
float FrameSeconds(const LineReader& r, const char* key, const std::string& what) {
    const float s = r.Float(key, what);
    // Written as !(s > 0) so that a NaN would fail as well. 0 is refused, 60 is accepted.
    if (!(s > 0.0f) || s > 60.0f)
        r.Fail(std::string("/") + key,
               what + ": " + key + ": a frame lasts more than 0 and at most 60 seconds");
    return s;
}

// Checks and copies the header member by member; the first fault throws, so a header that is
// returned has passed every check. Members are required even where ReplayHeader has a default
// value, and "autoplay" depends on the mode.
ReplayHeader ReadHeader(const LineReader& r) {
    const std::string what = "header";
    if (!r.Has("velkor_replay"))
        r.Fail("", "the first line is not a replay header (it has no \"velkor_replay\")");
    r.OnlyMembers({"velkor_replay", "version", "seed", "mode", "scene", "quality", "screen", "windowed",
                   "dev", "upgrades", "frame_time", "autoplay", "save"},
                  what);
    const long long format = r.Integer("velkor_replay", what, 0, std::numeric_limits<int>::max());
    if (format != ReplayHeader::kFormat)
        r.Fail("/velkor_replay", "replay format " + std::to_string(format) +
                                     " is not the format this velkor reads (" +
                                     std::to_string(ReplayHeader::kFormat) + ")");
    ReplayHeader h;
    h.version = r.String("version", what);
    // The upper limit is the largest 32-bit unsigned value, so the cast loses nothing.
    h.seed = static_cast<std::uint32_t>(r.Integer("seed", what, 0, 4294967295LL));
    h.mode = r.String("mode", what);
    if (h.mode != "game" && h.mode != "script" && h.mode != "autoplay")
        r.Fail("/mode",
               "header: mode: expected \"game\", \"script\" or \"autoplay\", got \"" + h.mode + "\"");
    // "scene" must be there but may be null, which leaves h.scene empty: the run started without a
    // loaded scene. HeaderLine writes the null.
    const Json& scene = r.Need("scene", what);
    if (!scene.is_null()) h.scene = r.String("scene", what);
    h.quality = static_cast<int>(r.Integer("quality", what, 0, 100));
    const Json& screen = r.Need("screen", what);
    // The order matters: the array and its size are checked before an element is touched, and each
    // element's type before its value is read. [1920, 1080] passes; [0, 1080] is out of range, and
    // [1920.0, 1080] fails because 1920.0 is not an integer.
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
        !screen[1].is_number_integer() || screen[0].get<long long>() < 1 || screen[1].get<long long>() < 1 ||
        screen[0].get<long long>() > 65535 || screen[1].get<long long>() > 65535)
        r.Fail("/screen", "header: screen: expected [width, height] in pixels (1..65535), got " +
                              ContentReader::Show(screen));
    h.screenWidth = screen[0].get<int>();
    h.screenHeight = screen[1].get<int>();
    h.windowed = r.Bool("windowed", what);
    h.dev = r.Bool("dev", what);
    h.upgrades = static_cast<int>(r.Integer("upgrades", what, 0, 100));
    h.frameSeconds = FrameSeconds(r, "frame_time", what);
    // The member is required in this mode and refused in the others, so a header can't contradict
    // its own mode.
    if (h.mode == "autoplay") {
        const Json& a = r.Need("autoplay", what);
        // Two members, with both names present, means no others. The names are checked before
        // a["..."] is used, because looking up an absent key in a const Json is undefined.
        if (!a.is_object() || a.size() != 2 || !a.contains("seconds") || !a.contains("scene") ||
            !a["seconds"].is_number() || !a["scene"].is_string() || !(a["seconds"].get<double>() > 0.0))
            r.Fail("/autoplay", "header: autoplay: expected {\"seconds\": S above 0, \"scene\": NAME}");
        h.autoplaySeconds = a["seconds"].get<double>();
        h.autoplayScene = a["scene"].get<std::string>();
    } else if (r.Has("autoplay")) {
        r.Fail("/autoplay", "header: autoplay: only an autoplay replay has it");
    }
    const Json& save = r.Need("save", what);
    if (!save.is_object()) r.Fail("/save", "header: save: expected an object of saved values");
    for (const auto& item : save.items()) {
        const Json& v = item.value();
        // Each saved value is an object with a single member whose name gives the type. {"int": 5}
        // passes, while {"int": 5, "float": 1.0} fails on its size and a bare 5 on not being an
        // object. An int must also lie within int's range. An empty "save" passes, as there is
        // nothing to check.
        const bool ok =
            v.is_object() && v.size() == 1 &&
            ((v.contains("int") && v["int"].is_number_integer() &&
              ContentReader::ToInteger(v["int"], std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max())) ||
             (v.contains("float") && v["float"].is_number() && ContentReader::ToFloat(v["float"])) ||
             (v.contains("string") && v["string"].is_string()));
        if (!ok)
            r.Fail("/save/" + item.key(), "header: save: \"" + item.key() +
                                              "\": expected {\"int\": N}, {\"float\": X} or {\"string\": S}");
    }
    h.save = save;
    return h;
}

ReplayEntry ReadEntry(const LineReader& r, long long lastFrame) {
    ReplayEntry entry;
    if (!r.Has("e")) r.Fail("", "an event line has no \"e\" (its kind)");
    const std::string kind = r.String("e", "event");
    // The kind doubles as the prefix of the messages, giving for instance "pad_button: unknown
    // button".
    const std::string& what = kind;
    entry.frame = r.Integer("f", what, 0, std::numeric_limits<long long>::max());
    // Equal frames are fine, since several inputs can arrive between two frames: after frame 12
    // another 12 passes and 11 fails.
    if (entry.frame < lastFrame)
        r.Fail("/f", what + ": frame " + std::to_string(entry.frame) + " comes after frame " +
                         std::to_string(lastFrame) + " (frames never go back)");
    if (kind == "dt") {
        r.OnlyMembers({"f", "e", "s"}, what);
        entry.type = ReplayEntry::Type::FrameTime;
        entry.frameSeconds = FrameSeconds(r, "s", what);
        return entry;
    }
    if (kind == "command") {
        r.OnlyMembers({"f", "e", "line"}, what);
        entry.type = ReplayEntry::Type::Command;
        entry.command = r.String("line", what);
        // Splitting the file into lines doesn't rule this out: an escaped \n inside the JSON
        // string becomes a real line break once decoded.
        if (entry.command.empty() || entry.command.find_first_of("\r\n") != std::string::npos)
            r.Fail("/line", "command: line: expected one non-empty script line");
        return entry;
    }
    const KindName* known = nullptr;
    for (const KindName& k : kKinds)
        if (kind == k.name) known = &k;
    if (!known) r.Fail("/e", "unknown event \"" + kind + "\"");
    InputEvent& e = entry.event;
    e.kind = known->kind;
    using K = InputEvent::Kind;
    // InputEvent's few fields are shared between the kinds: code holds a pointer id, a button, an
    // axis or the screen's width, and x a position, an axis value or the screen's height.
    // EventLine and ReplayPlayer::Apply must use the same assignment, so a change here has to be
    // made in all three.
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            r.OnlyMembers({"f", "e", "id", "x", "y"}, what);
            e.code = static_cast<int>(r.Integer("id", what, 0, std::numeric_limits<int>::max()));
            e.x = r.Float("x", what);
            e.y = r.Float("y", what);
            break;
        case K::KeyDown:
        case K::KeyUp:
            r.OnlyMembers({"f", "e", "key"}, what);
            e.text = r.String("key", what);
            if (e.text.empty()) r.Fail("/key", what + ": key: a key has a name");
            break;
        case K::MouseDown:
        case K::MouseUp:
            r.OnlyMembers({"f", "e", "button", "x", "y"}, what);
            e.code = CodeOf(r, "button", what, kMouseButtons, "mouse button");
            e.x = r.Float("x", what);
            e.y = r.Float("y", what);
            break;
        case K::MouseMove:
            r.OnlyMembers({"f", "e", "x", "y"}, what);
            e.x = r.Float("x", what);
            e.y = r.Float("y", what);
            break;
        case K::GamepadConnected:
        case K::Focus:
            r.OnlyMembers({"f", "e", "on"}, what);
            e.on = r.Bool("on", what);
            break;
        case K::GamepadButton:
            r.OnlyMembers({"f", "e", "button", "down"}, what);
            e.code = CodeOf(r, "button", what, kPadButtons, "button");
            e.on = r.Bool("down", what);
            break;
        case K::GamepadAxis:
            r.OnlyMembers({"f", "e", "axis", "value"}, what);
            e.code = CodeOf(r, "axis", what, kPadAxes, "axis");
            e.x = r.Float("value", what);
            break;
        case K::ScreenSize:
            r.OnlyMembers({"f", "e", "width", "height"}, what);
            e.code = static_cast<int>(r.Integer("width", what, 1, 65535));
            // The height travels in a float. Whole numbers up to 65535 are exact there, so casting
            // back to int gives the same height.
            e.x = static_cast<float>(r.Integer("height", what, 1, 65535));
            break;
    }
    return entry;
}

}  // namespace

const char* ReplayFile::MouseButtonName(int code) {
    return NameAt(kMouseButtons, code);
}
const char* ReplayFile::GamepadButtonName(int code) {
    return NameAt(kPadButtons, code);
}
const char* ReplayFile::GamepadAxisName(int code) {
    return NameAt(kPadAxes, code);
}

// Writes the members ReadHeader asks for; one added here must also go into its OnlyMembers list,
// or the line is refused on reading. The braces become an object because each item is a pair that
// starts with a string; {h.screenWidth, h.screenHeight} starts with a number and so becomes an
// array. This dump throws on strings that aren't valid UTF-8.
std::string ReplayFile::HeaderLine(const ReplayHeader& h) {
    Json j = {{"velkor_replay", ReplayHeader::kFormat},
              {"version", h.version},
              {"seed", h.seed},
              {"mode", h.mode},
              {"scene", h.scene ? Json(*h.scene) : Json(nullptr)},
              {"quality", h.quality},
              {"screen", {h.screenWidth, h.screenHeight}},
              {"windowed", h.windowed},
              {"dev", h.dev},
              {"upgrades", h.upgrades},
              {"frame_time", h.frameSeconds}};
    // Only in this mode, as ReadHeader refuses the member in any other.
    if (h.mode == "autoplay") j["autoplay"] = {{"seconds", h.autoplaySeconds}, {"scene", h.autoplayScene}};
    j["save"] = h.save;
    return j.dump();
}

std::string ReplayFile::EventLine(long long frame, const InputEvent& e) {
    Json j = {{"f", frame}, {"e", KindNameOf(e.kind)}};
    using K = InputEvent::Kind;
    // Building a Json string from a null pointer is undefined, so a code beyond the name table is
    // written as null.
    auto name = [](const char* n) { return n ? Json(n) : Json(nullptr); };
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            j["id"] = e.code;
            j["x"] = e.x;
            j["y"] = e.y;
            break;
        case K::KeyDown:
        case K::KeyUp:
            j["key"] = e.text;
            break;
        case K::MouseDown:
        case K::MouseUp:
            j["button"] = name(MouseButtonName(e.code));
            j["x"] = e.x;
            j["y"] = e.y;
            break;
        case K::MouseMove:
            j["x"] = e.x;
            j["y"] = e.y;
            break;
        case K::GamepadConnected:
        case K::Focus:
            j["on"] = e.on;
            break;
        case K::GamepadButton:
            j["button"] = name(GamepadButtonName(e.code));
            j["down"] = e.on;
            break;
        case K::GamepadAxis:
            j["axis"] = name(GamepadAxisName(e.code));
            j["value"] = e.x;
            break;
        case K::ScreenSize:
            j["width"] = e.code;
            // Cast so that the file gets 1080 and not 1080.0: ReadEntry reads the height as an
            // integer.
            j["height"] = static_cast<int>(e.x);
            break;
    }
    // An indent of -1 keeps the object on one line, and line breaks inside strings come out
    // escaped. Bytes that aren't valid UTF-8, which could come from a key's name, are replaced
    // where the default would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ReadEntry takes back only a non-empty command without line breaks; nothing here checks that, so
// it is up to the caller.
std::string ReplayFile::CommandLine(long long frame, std::string_view command) {
    return Json{{"f", frame}, {"e", "command"}, {"line", std::string(command)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
}

// The length must be above 0 and at most 60 for FrameSeconds to accept it on reading.
std::string ReplayFile::FrameTimeLine(long long frame, float seconds) {
    return Json{{"f", frame}, {"e", "dt"}, {"s", seconds}}.dump();
}

// Parse wants the summary to be an object and the frame count not to be below the last entry's
// frame.
std::string ReplayFile::EndLine(long long frames, const Json& summary) {
    return Json{{"f", frames}, {"e", "end"}, {"summary", summary}}.dump();
}

// Goes through the text once, with lastFrame carrying the order of frames from entry to entry. The
// first fault throws, so the caller gets a whole replay or none.
Replay ReplayFile::Parse(std::string_view text, const std::string& file) {
    Replay replay;
    size_t start = 0;
    int line = 0;
    bool header = false;
    long long lastFrame = 0;
    // A text that ends in a line feed leaves start equal to the size, so no empty last line is
    // seen: "A\nB\n" has size 4, and after B start is 4.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view one = text.substr(start, end - start);
        // Lets a file with CR LF line ends through.
        if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
        start = end + 1;
        ++line;
        // Comes before the JSON is parsed, so a last line that happens to be a complete object is
        // refused as well. The column is the one just past the last character.
        if (last && !one.empty())
            throw ContentError(
                file, line, static_cast<int>(one.size()) + 1,
                "the last line is cut short (no line end): the file was truncated while it was "
                "written");
        if (one.find_first_not_of(" \t") == std::string_view::npos)
            throw ContentError(file, line, 1, "empty line (a replay has one JSON object on every line)");
        if (replay.endFrames)
            throw ContentError(file, line, 1, "a line after the end line (the run was over)");
        const LineReader r(one, file, line);
        if (!header) {
            replay.header = ReadHeader(r);
            header = true;
            continue;
        }
        if (r.Has("velkor_replay")) r.Fail("", "a second header (two replays in one file?)");
        // Has comes first because root() is const and looking up an absent key there is undefined.
        // An "e" that isn't a string compares unequal and goes on to ReadEntry, which reports it.
        if (r.Has("e") && r.root()["e"] == "end") {
            r.OnlyMembers({"f", "e", "summary"}, "end");
            const long long frames = r.Integer("f", "end", 0, std::numeric_limits<long long>::max());
            if (frames < lastFrame)
                r.Fail("/f", "end: the run ended at frame " + std::to_string(frames) +
                                 ", before its event of frame " + std::to_string(lastFrame));
            const Json& summary = r.Need("summary", "end");
            if (!summary.is_object()) r.Fail("/summary", "end: summary: expected an object");
            // Setting this also makes the check above refuse any further line.
            replay.endFrames = frames;
            replay.endSummary = summary;
            continue;
        }
        ReplayEntry entry = ReadEntry(r, lastFrame);
        // ReplayPlayer::Feed names this line when the run leaves the recording.
        entry.line = line;
        lastFrame = entry.frame;
        replay.entries.push_back(std::move(entry));
    }
    // Reached only for a text of no characters, since a blank first line has already thrown. A
    // header alone is a valid replay without entries.
    if (!header) throw ContentError(file, 0, 0, "empty file (a replay starts with its header line)");
    return replay;
}

Replay ReplayFile::Load(const std::string& path) {
    // Binary, so that line ends reach Parse as they are in the file. An empty file gives an empty
    // text, which Parse reports.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, 0, 0, "cannot read the replay");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace velkor

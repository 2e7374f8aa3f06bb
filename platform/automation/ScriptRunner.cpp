/*
 * Executes text scripts against the running game and reports in JSON lines. Each line loses its
 * comment, is split into words, and its first word picks a handler from a table that built-in and
 * added commands share. Handlers reach game objects through Target and let game time pass by
 * calling stepFrame_. A handler's exception is caught in RunLine, printed and ends the script,
 * while a failed expectation is only counted and the script goes on. The exit code is worked out
 * from those two records.
 */
#include "platform/automation/ScriptRunner.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "platform/automation/ScriptValue.h"
#include "platform/automation/Target.h"
#include "platform/core/Debug.h"
#include "platform/core/InputTap.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"

namespace velkor {

namespace {

void Need(const std::vector<std::string>& args, size_t n, const char* usage) {
    if (args.size() != n) throw ValueError(std::string("usage: ") + usage);
}

// Zero is allowed and means no waiting. The upper limit keeps a mistyped number from holding a
// script for hours of game time.
double WaitSeconds(const std::string& word, const char* command) {
    const double s = ScriptValue::Number(word, "seconds");
    if (s < 0) throw ValueError(std::string(command) + ": SECONDS must not be negative");
    if (s > ScriptRunner::kMaxWaitSeconds)
        throw ValueError(std::string(command) + ": SECONDS is at most " +
                         std::to_string(static_cast<int>(ScriptRunner::kMaxWaitSeconds)) + ", got " + word);
    return s;
}

Json TreeOf(GameObject* go) {
    Json node = Json::object();
    node["name"] = go->name();
    // This is the object's own switch: it can be true while an inactive parent keeps the object
    // out of play.
    node["active"] = go->activeSelf();
    Json comps = Json::array();
    for (const auto& c : go->components()) comps.push_back(TypeNameOf(c.get()));
    node["components"] = comps;
    Json kids = Json::array();
    for (Transform* k : go->transform()->children()) kids.push_back(TreeOf(k->gameObject()));
    node["children"] = kids;
    return node;
}

}  // namespace

// Blanks split words only outside strings and brackets. For example, `call @Shop.Buy(1, 2) [3, 4]`
// gives three words: `call`, `@Shop.Buy(1, 2)` and `[3, 4]`. Quotes and brackets stay in the
// words, because the JSON parser and Target need them. An empty or blank line gives no words.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        size_t start = i;
        int depth = 0;
        bool inString = false;
        // A word runs to the next blank outside strings and brackets (so calls with spaced
        // arguments and JSON lists stay whole).
        while (i < n) {
            char c = line[i];
            if (inString) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{' || c == '(') {
                ++depth;
            } else if (c == ']' || c == '}' || c == ')') {
                // A closing bracket too many takes the depth below zero; the test for `depth <= 0`
                // still lets the next blank end the word.
                --depth;
            } else if ((c == ' ' || c == '\t') && depth <= 0) {
                break;
            }
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The stream is kept by reference, so it must outlive the runner.
ScriptRunner::ScriptRunner(std::ostream& out, std::function<void()> stepFrame)
    : out_(out), stepFrame_(std::move(stepFrame)) {}

// The table is a local static, filled at first use, so a layer can add commands before any runner
// exists. All runners share it.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::Commands() {
    static std::map<std::string, Command> table = {
        {"load", [](ScriptRunner& r, const Args& a) { return r.Load(a); }},
        {"frames", [](ScriptRunner& r, const Args& a) { return r.Frames(a); }},
        {"seconds", [](ScriptRunner& r, const Args& a) { return r.Seconds(a); }},
        {"get", [](ScriptRunner& r, const Args& a) { return r.Get(a); }},
        {"set", [](ScriptRunner& r, const Args& a) { return r.Set(a); }},
        {"call", [](ScriptRunner& r, const Args& a) { return r.Call(a); }},
        {"expect", [](ScriptRunner& r, const Args& a) { return r.Expect(a, false); }},
        {"until", [](ScriptRunner& r, const Args& a) { return r.Expect(a, true); }},
        {"prefs", [](ScriptRunner& r, const Args& a) { return r.Prefs(a); }},
        {"find", [](ScriptRunner& r, const Args& a) { return r.Find(a); }},
        {"tree", [](ScriptRunner& r, const Args& a) { return r.Tree(a); }},
        {"log", [](ScriptRunner& r, const Args& a) { return r.Log(a); }},
        {"seed", [](ScriptRunner& r, const Args& a) { return r.Seed(a); }},
        {"quit", [](ScriptRunner& r, const Args& a) { return r.Quit(a); }},
    };
    return table;
}

void ScriptRunner::RegisterCommand(const std::string& name, Command command) {
    // The built-in names are copied once, during the first registration and before its entry is
    // added, so the list never contains a layer's command. That is why a layer may register its
    // own name again, which just replaces the handler.
    static const std::vector<std::string> builtIn = [] {
        std::vector<std::string> names;
        for (const auto& [n, c] : Commands()) names.push_back(n);
        return names;
    }();
    assert(std::find(builtIn.begin(), builtIn.end(), name) == builtIn.end() && "a built-in script command");
    Commands()[name] = std::move(command);
}

// Flushed after each line, so a program reading the output through a pipe sees a result at once
// and not when a buffer fills.
void ScriptRunner::Print(const Json& j) {
    out_ << ScriptValue::Dump(j) << "\n" << std::flush;
}

void ScriptRunner::StepFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame_();
}

void ScriptRunner::StepSeconds(double seconds) {
    // Summed frame times can land a hair below the goal: ten steps of 0.1 make 0.9999999999999999
    // in doubles, and without the slack an eleventh frame would run for one second. The loop
    // relies on stepFrame_ to advance the clock.
    const double end = Time::realtimeSinceStartup + seconds - 1e-9;
    while (Time::realtimeSinceStartup < end) stepFrame_();
}

int ScriptRunner::ExitCode() const {
    // A script error outranks failed expectations, since the rest of the script did not run.
    if (scriptError_) return 2;
    return failed_ > 0 ? 1 : 0;
}

// Line numbers start at 1 and count blank and comment lines too, so they match an editor. The
// closing summary is printed however the script ended: at its last line, by quit or by an error.
int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        ++number;
        if (!RunLine(line, number)) break;
    }
    Print({{"done", true}, {"expectations", expectations_}, {"failed", failed_}, {"exit", ExitCode()}});
    return ExitCode();
}

// Returns true to go on, also for a line with nothing on it, and false both after quit and after
// an error; scriptError_ tells those two apart.
bool ScriptRunner::RunLine(const std::string& raw, int lineNumber) {
    std::string line = raw;
    // '#' starts a comment unless it begins a count target ("#Enemy") inside the line.
    {
        bool inString = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
            if (!inString && line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                // A count target is directly followed by a type name.
                bool isCount =
                    i > 0 && i + 1 < line.size() && std::isupper(static_cast<unsigned char>(line[i + 1]));
                if (!isCount) {
                    line = line.substr(0, i);
                    break;
                }
            }
        }
    }
    std::vector<std::string> words = SplitCommandLine(line);
    if (words.empty()) return true;
    std::string name = words.front();
    words.erase(words.begin());
    // Set before the handler runs, because Expect puts it in its reply.
    line_ = lineNumber;
    std::string error;
    try {
        auto it = Commands().find(name);
        if (it == Commands().end()) throw ValueError("unknown command \"" + name + "\"");
        const bool changesState = ChangesState(name, words);
        // The listener is told before the command runs, so its record comes ahead of anything the
        // command causes. It gets the line without its comment.
        if (onStateCommand && changesState) onStateCommand(line);
        // A replay runs the command again: what it sends through the input tables is its own doing.
        std::optional<InputTap::GameScope> game;
        // The optional lets the scope begin only for these commands and still last to the end of
        // the try block, whether that is left by return or by an exception.
        if (changesState) game.emplace();
        Json printed = it->second(*this, words);
        if (!printed.is_null()) Print(printed);
        return !quit_;
    } catch (const ValueError& e) {
        error = e.what();
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const Json::exception& e) {
        // A JSON value a command took apart itself (a layer's command, a type that did not fit).
        error = e.what();
    } catch (const std::exception& e) {
        // Out-of-range and invalid-argument errors of conversions deep in a target.
        error = e.what();
    }
    scriptError_ = true;
    // Shows the raw line, comment included, so that it can be found in the script by its text.
    Print({{"error", error}, {"line", lineNumber}, {"command", raw}});
    return false;
}

// Judges by the name and first argument alone and runs nothing, so a `prefs set` with a bad value
// still counts. The `get` and `has` forms of prefs and a bare `ads` do not.
bool ScriptRunner::ChangesState(const std::string& name, const std::vector<std::string>& args) {
    if (name == "load" || name == "set" || name == "call" || name == "seed") return true;
    if (name == "prefs") return !args.empty() && args[0] == "set";
    if (name == "ads") return !args.empty();
    return false;
}

// Numbers within 1e-4 count as equal, which absorbs the rounding of a float read back as a double.
// The strict orders leave that band out: 0.99995 < 1 is false, while 0.99995 <= 1 is true.
bool ScriptRunner::Compare(const Json& a, const std::string& op, const Json& e) const {
    if (a.is_number() && e.is_number()) {
        double x = a.get<double>();
        double y = e.get<double>();
        bool eq = std::fabs(x - y) <= 1e-4;
        if (op == "==") return eq;
        if (op == "!=") return !eq;
        if (op == "<") return x < y && !eq;
        if (op == "<=") return x < y || eq;
        if (op == ">") return x > y && !eq;
        if (op == ">=") return x > y || eq;
    }
    if (op == "==" || op == "!=") {
        bool eq;
        // Lists of equal length are compared item by item, so the tolerance holds inside them:
        // [1.00005, 2] equals [1, 2]. Lists of different length, objects and mixed types use plain
        // JSON equality, without the tolerance.
        if (a.is_array() && e.is_array() && a.size() == e.size()) {
            eq = true;
            for (size_t i = 0; i < a.size() && eq; ++i) eq = Compare(a[i], "==", e[i]);
        } else {
            eq = a == e;
        }
        return op == "==" ? eq : !eq;
    }
    // Strings are ordered by their characters and not as numbers, so "10" < "9" holds.
    if (a.is_string() && e.is_string()) {
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
    }
    // Reached when an order is asked of values that have none, such as true < 1 or two lists. This
    // is a script error, not a failed expectation.
    throw ValueError("cannot compare " + ScriptValue::Dump(a) + " " + op + " " + ScriptValue::Dump(e));
}

Json ScriptRunner::Load(const Args& args) {
    Need(args, 1, "load INDEX|NAME");
    const std::string& which = args[0];
    // A word of digits only is always taken as a build index; anything else, "-1" included, is
    // looked up as a name.
    const bool numeric = ScriptValue::IsDigits(which);
    const BuildEntry* entry = numeric ? SceneManager::FindBuildEntry(static_cast<int>(
                                            ScriptValue::Integer(which, "a build index", 0, INT_MAX)))
                                      : SceneManager::FindBuildEntry(which);
    if (!entry) throw ValueError("no scene " + which + " in the build list");
    SceneManager::LoadSceneNow(*entry);
    // One frame runs before the reply, so the next command meets a scene that has already been
    // through a frame.
    StepFrames(1);
    Scene* s = SceneManager::GetActiveScene();
    return {{"cmd", "load"}, {"scene", s ? s->name : ""}, {"buildIndex", s ? s->buildIndex : -1}};
}

Json ScriptRunner::Frames(const Args& args) {
    Need(args, 1, "frames N");
    // Zero is accepted and just reports the clock. The upper limit also keeps the cast to int
    // below in range.
    const long long n = ScriptValue::Integer(args[0], "a frame count", 0, kMaxFrames);
    StepFrames(static_cast<int>(n));
    return {{"cmd", "frames"}, {"frame", Time::frameCount}, {"time", Time::time}};
}

Json ScriptRunner::Seconds(const Args& args) {
    Need(args, 1, "seconds S");
    StepSeconds(WaitSeconds(args[0], "seconds"));
    return {{"cmd", "seconds"}, {"frame", Time::frameCount}, {"time", Time::time}};
}

Json ScriptRunner::Get(const Args& args) {
    Need(args, 1, "get TARGET");
    return {{"cmd", "get"}, {"target", args[0]}, {"value", Target::Read(args[0]).value}};
}

Json ScriptRunner::Set(const Args& args) {
    Need(args, 2, "set TARGET JSON");
    // Parsed before anything is written, so text that is not JSON leaves the target as it was. The
    // reply repeats this value and does not read the target back.
    const Json value = ScriptValue::Parse(args[1]);
    Target::Write(args[0], value);
    return {{"cmd", "set"}, {"target", args[0]}, {"value", value}};
}

Json ScriptRunner::Call(const Args& args) {
    if (args.empty()) throw ValueError("usage: call TARGET [JSON ...]");
    std::string target = args[0];
    // Both spellings end up as one call expression for Target. `call @Shop.Buy 3 "x"` becomes
    // `@Shop.Buy(3, "x")`, and with no arguments the target just gains `()`. A target that already
    // ends in a bracket cannot take more words.
    if (target.back() != ')') {
        std::string joined;
        for (size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? ", " : "") + args[i];
        target += "(" + joined + ")";
    } else if (args.size() > 1) {
        throw ValueError("usage: call TARGET(JSON, ...) or call TARGET JSON ...");
    }
    return {{"cmd", "call"}, {"target", target}, {"value", Target::Read(target).value}};
}

// Serves both expect, which looks once, and until, which steps frames until the comparison holds
// or the time is up. The operator, the JSON and the seconds are checked before the expectation is
// counted, so a malformed line is a script error and does not appear among the expectations.
Json ScriptRunner::Expect(const Args& args, bool until) {
    if (args.size() != (until ? 4u : 3u))
        throw ValueError(until ? "usage: until TARGET OP JSON SECONDS" : "usage: expect TARGET OP JSON");
    const std::string& op = args[1];
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
        throw ValueError("unknown comparison \"" + op + "\"");
    const Json expected = ScriptValue::Parse(args[2]);
    const double limit = until ? WaitSeconds(args[3], "until") : 0.0;
    ++expectations_;
    Json actual = Target::Read(args[0]).value;
    // until also looks before its first frame: a condition that already holds costs no time, and a
    // limit of 0 makes it behave like expect.
    bool ok = Compare(actual, op, expected);
    double waited = 0.0;
    if (until) {
        const double start = Time::realtimeSinceStartup;
        while (!ok && Time::realtimeSinceStartup - start < limit) {
            StepFrames(1);
            // The target is resolved afresh after each frame, so it may name something that
            // changes as the game runs. An exception from the read or the comparison ends the wait
            // and the script.
            actual = Target::Read(args[0]).value;
            ok = Compare(actual, op, expected);
        }
        waited = Time::realtimeSinceStartup - start;
    }
    // Only counted here; the reply carries `ok` false and the script continues.
    if (!ok) ++failed_;
    Json j = {{"cmd", until ? "until" : "expect"},
              {"line", line_},
              {"target", args[0]},
              {"op", op},
              {"expected", expected},
              {"actual", actual},
              {"ok", ok}};
    if (until) j["waited"] = waited;
    return j;
}

Json ScriptRunner::Prefs(const Args& args) {
    if (args.size() == 2 && (args[0] == "get" || args[0] == "has")) {
        if (args[0] == "has")
            return {{"cmd", "prefs"}, {"key", args[1]}, {"has", PlayerPrefs::HasKey(args[1])}};
        // Read through the `$` target, so the value appears just as `get $KEY` would show it.
        Json v = Target::Read("$" + args[1]).value;
        return {{"cmd", "prefs"}, {"key", args[1]}, {"value", v}};
    }
    if (args.size() == 4 && args[0] == "set") {
        const std::string& type = args[2];
        const std::string& value = args[3];
        bool kept = true;
        if (type == "int") {
            const long long n = ScriptValue::Integer(value, "an int", INT_MIN, INT_MAX);
            kept = PlayerPrefs::SetInt(args[1], static_cast<int>(n));
        } else if (type == "float") {
            const double d = ScriptValue::Number(value, "a number");
            // Checked before the cast, because converting a double beyond the range of a float is
            // undefined.
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                throw ValueError("a float holds at most 3.4e38, got " + value);
            kept = PlayerPrefs::SetFloat(args[1], static_cast<float>(d));
        } else if (type == "string") {
            // A quoted value is parsed as JSON, so it can hold blanks and escapes; a bare word is
            // stored as it stands.
            const bool quoted = value.size() >= 2 && value.front() == '"';
            kept = PlayerPrefs::SetString(args[1], quoted ? ScriptValue::ParseString(value, "VALUE") : value);
        } else {
            throw ValueError("prefs set: type is int, float or string");
        }
        // The value is read back from the store and not copied from the command. `saved` appears
        // only when the setter returned false, so its absence means the setter reported success.
        Json j = {{"cmd", "prefs"}, {"key", args[1]}, {"value", Target::Read("$" + args[1]).value}};
        if (!kept) j["saved"] = false;
        return j;
    }
    throw ValueError("usage: prefs get|has KEY | prefs set KEY int|float|string VALUE");
}

// Names need not be unique, so each match adds its path. No match gives an empty list and not an
// error, which lets a script check that something is gone.
Json ScriptRunner::Find(const Args& args) {
    Need(args, 1, "find NAME");
    Json paths = Json::array();
    for (GameObject* go : Runtime::Current().AllObjects(true))
        if (go->name() == args[0]) paths.push_back(go->HierarchyPath());
    return {{"cmd", "find"}, {"name", args[0]}, {"paths", paths}};
}

// Without an argument this lists the roots of the loaded scenes; with one, the list holds just
// that object's tree, so readers meet the same shape either way.
Json ScriptRunner::Tree(const Args& args) {
    Json roots = Json::array();
    if (args.empty()) {
        for (Scene* s : Runtime::Current().LoadedScenes())
            for (GameObject* r : s->GetRootGameObjects()) roots.push_back(TreeOf(r));
    } else {
        Need(args, 1, "tree [OBJECT]");
        GameObject* go = detail::AsGameObject(Target::ResolveObject(args[0]));
        if (!go) throw ValueError("\"" + args[0] + "\" names no object");
        roots.push_back(TreeOf(go));
    }
    return {{"cmd", "tree"}, {"tree", roots}};
}

Json ScriptRunner::Log(const Args& args) {
    Need(args, 0, "log");
    Json lines = Json::array();
    for (const auto& l : Debug::TakeLines()) {
        const char* level = l.level == LogLevel::Error     ? "error"
                            : l.level == LogLevel::Warning ? "warning"
                                                           : "info";
        lines.push_back({{"level", level}, {"text", l.text}});
    }
    return {{"cmd", "log"}, {"lines", lines}};
}

Json ScriptRunner::Seed(const Args& args) {
    Need(args, 1, "seed N");
    // The range is that of an unsigned 32-bit number, up to 2^32 - 1, so the cast below keeps the
    // seed unchanged.
    const long long n = ScriptValue::Integer(args[0], "a seed", 0, 4294967295LL);
    Random::InitState(static_cast<std::uint32_t>(n));
    return {{"cmd", "seed"}, {"seed", n}};
}

// Sets the flag and no more: RunLine then returns false, Run leaves its loop and prints the
// summary, and the exit code still reflects any failed expectations. The null result keeps quit
// from printing a line of its own.
Json ScriptRunner::Quit(const Args& /*args*/) {
    quit_ = true;
    return nullptr;
}

}  // namespace velkor

#include "platform/automation/ScriptRunner.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "platform/automation/Target.h"
#include "platform/core/Debug.h"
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

std::map<std::string, ScriptRunner::Command>& Extra() {
    static std::map<std::string, ScriptRunner::Command> m;
    return m;
}

Json ParseValue(const std::string& word) {
    try {
        return Json::parse(word);
    } catch (const Json::parse_error&) {
        throw ValueError("not a JSON value: " + word);
    }
}

double ParseNumber(const std::string& word, const char* what) {
    try {
        size_t used = 0;
        double d = std::stod(word, &used);
        if (used != word.size() || !std::isfinite(d)) throw std::invalid_argument(word);
        return d;
    } catch (const std::exception&) {
        throw ValueError(std::string("expected ") + what + ", got \"" + word + "\"");
    }
}

void Need(const std::vector<std::string>& args, size_t n, const char* usage) {
    if (args.size() != n) throw ValueError(std::string("usage: ") + usage);
}

Json Tree(GameObject* go) {
    Json node = Json::object();
    node["name"] = go->name();
    node["active"] = go->activeSelf();
    Json comps = Json::array();
    for (const auto& c : go->components()) comps.push_back(TypeNameOf(c.get()));
    node["components"] = comps;
    Json kids = Json::array();
    for (Transform* k : go->transform()->children()) kids.push_back(Tree(k->gameObject()));
    node["children"] = kids;
    return node;
}

}  // namespace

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
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{' || c == '(') {
                ++depth;
            } else if (c == ']' || c == '}' || c == ')') {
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

ScriptRunner::ScriptRunner(std::ostream& out, std::function<void()> stepFrame)
    : out_(out), stepFrame_(std::move(stepFrame)) {}

void ScriptRunner::RegisterCommand(const std::string& name, Command command) { Extra()[name] = std::move(command); }

void ScriptRunner::Print(const Json& j) { out_ << j.dump() << "\n" << std::flush; }

void ScriptRunner::StepFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame_();
}

void ScriptRunner::StepSeconds(double seconds) {
    const double end = Time::realtimeSinceStartup + seconds - 1e-9;
    while (Time::realtimeSinceStartup < end) stepFrame_();
}

int ScriptRunner::ExitCode() const {
    if (scriptError_) return 2;
    return failed_ > 0 ? 1 : 0;
}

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

bool ScriptRunner::RunLine(const std::string& raw, int lineNumber) {
    std::string line = raw;
    // '#' starts a comment unless it begins a count target ("#Enemy") inside the line.
    {
        bool inString = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
            if (!inString && line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                // A count target is directly followed by a type name.
                bool isCount = i > 0 && i + 1 < line.size() && std::isupper(static_cast<unsigned char>(line[i + 1]));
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
    try {
        Json printed = Execute(name, words, lineNumber);
        if (!printed.is_null()) Print(printed);
    } catch (const ValueError& e) {
        scriptError_ = true;
        Print({{"error", e.what()}, {"line", lineNumber}, {"command", raw}});
        return false;
    } catch (const LoadError& e) {
        scriptError_ = true;
        Print({{"error", e.what()}, {"line", lineNumber}, {"command", raw}});
        return false;
    }
    return !quit_;
}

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
        if (a.is_array() && e.is_array() && a.size() == e.size()) {
            eq = true;
            for (size_t i = 0; i < a.size() && eq; ++i) eq = Compare(a[i], "==", e[i]);
        } else {
            eq = a == e;
        }
        return op == "==" ? eq : !eq;
    }
    if (a.is_string() && e.is_string()) {
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
    }
    throw ValueError("cannot compare " + a.dump() + " " + op + " " + e.dump());
}

Json ScriptRunner::Execute(const std::string& name, const std::vector<std::string>& args, int line) {
    Runtime& rt = Runtime::Current();
    if (name == "load") {
        Need(args, 1, "load INDEX|NAME");
        const BuildEntry* entry = nullptr;
        bool numeric = !args[0].empty() && std::all_of(args[0].begin(), args[0].end(), ::isdigit);
        entry = numeric ? SceneManager::FindBuildEntry(std::stoi(args[0])) : SceneManager::FindBuildEntry(args[0]);
        if (!entry) throw ValueError("no scene " + args[0] + " in the build list");
        SceneManager::LoadSceneNow(*entry);
        StepFrames(1);
        Scene* s = SceneManager::GetActiveScene();
        return {{"cmd", "load"}, {"scene", s ? s->name : ""}, {"buildIndex", s ? s->buildIndex : -1}};
    }
    if (name == "frames") {
        Need(args, 1, "frames N");
        double n = ParseNumber(args[0], "a frame count");
        if (n < 0) throw ValueError("frames: N must not be negative");
        StepFrames(static_cast<int>(n));
        return {{"cmd", "frames"}, {"frame", Time::frameCount}, {"time", Time::time}};
    }
    if (name == "seconds") {
        Need(args, 1, "seconds S");
        double s = ParseNumber(args[0], "seconds");
        if (s < 0) throw ValueError("seconds: S must not be negative");
        StepSeconds(s);
        return {{"cmd", "seconds"}, {"frame", Time::frameCount}, {"time", Time::time}};
    }
    if (name == "get") {
        Need(args, 1, "get TARGET");
        return {{"cmd", "get"}, {"target", args[0]}, {"value", Target::Read(args[0]).value}};
    }
    if (name == "set") {
        Need(args, 2, "set TARGET JSON");
        Target::Write(args[0], ParseValue(args[1]));
        return {{"cmd", "set"}, {"target", args[0]}, {"value", ParseValue(args[1])}};
    }
    if (name == "call") {
        if (args.empty()) throw ValueError("usage: call TARGET [JSON ...]");
        std::string target = args[0];
        if (target.back() != ')') {
            std::string joined;
            for (size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? ", " : "") + args[i];
            target += "(" + joined + ")";
        } else if (args.size() > 1) {
            throw ValueError("usage: call TARGET(JSON, ...) or call TARGET JSON ...");
        }
        return {{"cmd", "call"}, {"target", target}, {"value", Target::Read(target).value}};
    }
    if (name == "expect" || name == "until") {
        const bool until = name == "until";
        if (args.size() != (until ? 4u : 3u))
            throw ValueError(until ? "usage: until TARGET OP JSON SECONDS" : "usage: expect TARGET OP JSON");
        const std::string& op = args[1];
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            throw ValueError("unknown comparison \"" + op + "\"");
        Json expected = ParseValue(args[2]);
        ++expectations_;
        Json actual = Target::Read(args[0]).value;
        bool ok = Compare(actual, op, expected);
        double waited = 0.0;
        if (until) {
            const double limit = ParseNumber(args[3], "seconds");
            const double start = Time::realtimeSinceStartup;
            while (!ok && Time::realtimeSinceStartup - start < limit) {
                StepFrames(1);
                actual = Target::Read(args[0]).value;
                ok = Compare(actual, op, expected);
            }
            waited = Time::realtimeSinceStartup - start;
        }
        if (!ok) ++failed_;
        Json j = {{"cmd", name}, {"line", line}, {"target", args[0]}, {"op", op}, {"expected", expected},
                  {"actual", actual}, {"ok", ok}};
        if (until) j["waited"] = waited;
        return j;
    }
    if (name == "prefs") {
        if (args.size() >= 2 && (args[0] == "get" || args[0] == "has") && args.size() == 2) {
            if (args[0] == "has") return {{"cmd", "prefs"}, {"key", args[1]}, {"has", PlayerPrefs::HasKey(args[1])}};
            Json v = Target::Read("$" + args[1]).value;
            return {{"cmd", "prefs"}, {"key", args[1]}, {"value", v}};
        }
        if (args.size() == 4 && args[0] == "set") {
            const std::string& type = args[2];
            const std::string& value = args[3];
            if (type == "int") {
                double d = ParseNumber(value, "an integer");
                if (d != std::floor(d)) throw ValueError("expected an integer, got " + value);
                PlayerPrefs::SetInt(args[1], static_cast<int>(d));
            } else if (type == "float") {
                PlayerPrefs::SetFloat(args[1], static_cast<float>(ParseNumber(value, "a number")));
            } else if (type == "string") {
                std::string s = value;
                if (s.size() >= 2 && s.front() == '"') s = ParseValue(s).get<std::string>();
                PlayerPrefs::SetString(args[1], s);
            } else {
                throw ValueError("prefs set: type is int, float or string");
            }
            return {{"cmd", "prefs"}, {"key", args[1]}, {"value", Target::Read("$" + args[1]).value}};
        }
        throw ValueError("usage: prefs get|has KEY | prefs set KEY int|float|string VALUE");
    }
    if (name == "find") {
        Need(args, 1, "find NAME");
        Json paths = Json::array();
        for (GameObject* go : rt.AllObjects(true))
            if (go->name() == args[0]) paths.push_back(go->HierarchyPath());
        return {{"cmd", "find"}, {"name", args[0]}, {"paths", paths}};
    }
    if (name == "tree") {
        Json roots = Json::array();
        if (args.empty()) {
            for (Scene* s : rt.LoadedScenes())
                for (GameObject* r : s->GetRootGameObjects()) roots.push_back(Tree(r));
        } else {
            Need(args, 1, "tree [OBJECT]");
            Object* o = Target::ResolveObject(args[0]);
            GameObject* go = detail::AsGameObject(o);
            roots.push_back(Tree(go));
        }
        return {{"cmd", "tree"}, {"tree", roots}};
    }
    if (name == "log") {
        Need(args, 0, "log");
        Json lines = Json::array();
        for (const auto& l : Debug::TakeLines()) {
            const char* level = l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "info";
            lines.push_back({{"level", level}, {"text", l.text}});
        }
        return {{"cmd", "log"}, {"lines", lines}};
    }
    if (name == "seed") {
        Need(args, 1, "seed N");
        double n = ParseNumber(args[0], "a seed");
        Random::InitState(static_cast<std::uint32_t>(static_cast<long long>(n)));
        return {{"cmd", "seed"}, {"seed", static_cast<long long>(n)}};
    }
    if (name == "quit") {
        quit_ = true;
        return nullptr;
    }
    auto it = Extra().find(name);
    if (it != Extra().end()) return it->second(*this, args);
    throw ValueError("unknown command \"" + name + "\"");
}

}  // namespace velkor

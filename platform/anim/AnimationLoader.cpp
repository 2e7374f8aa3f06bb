/*
 * Turns JSON text into animator controllers, clip libraries and single clips, gathering content
 * errors instead of stopping at the first. A Reader holds the path of the value being read and the
 * error list, and nested Step objects keep that path in line with the code's position in the tree.
 * ControllerReader reads parameters, then clips, then layers, since states and conditions look up
 * the earlier two by name. ReadClip serves all three kinds of input. A controller or library
 * result carries either the finished object or errors, so a caller is not handed a half-read one.
 */
#include "platform/anim/AnimationLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/core/ContentReader.h"

namespace velkor::anim {

namespace {

using json = nlohmann::json;

// One step of a JSON path: a member name, or an array index when index >= 0.
struct PathStep {
    std::string key;
    int index = -1;
};

// A dot goes before a member name unless it comes first, and none goes before an index: the steps
// layers, 0, states, 2, clip give layers[0].states[2].clip.
std::string RenderPath(const std::vector<PathStep>& steps) {
    std::string out;
    for (const PathStep& s : steps) {
        if (s.index >= 0) {
            out += "[" + std::to_string(s.index) + "]";
        } else {
            if (!out.empty()) out += '.';
            out += s.key;
        }
    }
    return out;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Reading state of one file: the path being read and the errors found so far.
class Reader {
   public:
    // `doc` null: a value handed over without its text, so errors carry no position.
    Reader(const ContentReader* doc, std::string_view file) : doc_(doc), file_(file) {}

    // Grows as reading goes on; callers compare its size before and after a nested read to learn
    // whether that part failed.
    std::vector<AnimationLoadError> errors;

    // Sets a prefix for the rendered path of a value that sits inside a larger document: with base
    // door.clip, an error at events[1] reads door.clip.events[1]. The prefix plays no part in
    // finding the line and column.
    void SetBase(std::string_view rendered) { base_ = rendered; }

    // Pushes a path step for the lifetime of the scope.
    class Step {
       public:
        // A Step must be a named local. Its destructor pops the last entry, whichever that is, so
        // steps have to end in the reverse order of their creation, and an unnamed temporary would
        // be popped before the code it was meant to cover.
        Step(Reader& r, std::string key) : r_(r) { r_.path_.push_back({std::move(key), -1}); }
        Step(Reader& r, int index) : r_(r) { r_.path_.push_back({{}, index}); }
        ~Step() { r_.path_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

       private:
        Reader& r_;
    };

    // An error at the current path. `locateKey` points the line and column at one member of the
    // current value without naming it in the path.
    void Error(std::string reason, std::string_view locateKey = {}) {
        std::string rendered = RenderPath(path_);
        std::string path =
            base_.empty()
                ? rendered
                : (rendered.empty() ? base_ : base_ + (rendered.front() == '[' ? "" : ".") + rendered);
        // Positions need the text, so without a document the line and column are 0 and the path
        // alone tells where the error is.
        if (!doc_) {
            errors.emplace_back(file_, 0, 0, std::move(reason), std::move(path));
            return;
        }
        // The lookup pointer is built apart from the readable path, since Locate takes the form
        // that ContentReader::Child makes. It starts empty, at the document's root, and gains one
        // part per step.
        std::string pointer;
        for (const PathStep& step : path_)
            pointer = step.index >= 0 ? ContentReader::Child(pointer, static_cast<size_t>(step.index))
                                      : ContentReader::Child(pointer, step.key);
        if (!locateKey.empty()) pointer = ContentReader::Child(pointer, locateKey);
        const TextPosition p = doc_->Locate(pointer);
        errors.emplace_back(file_, p.line, p.column, std::move(reason), std::move(path));
    }

    // Checks that `v` is an object whose members are all in `allowed`.
    bool Object(const json& v, std::initializer_list<std::string_view> allowed) {
        if (!v.is_object()) {
            Error("expected an object");
            return false;
        }
        // Unknown members are reported but do not change the return value, so the caller reads on
        // and further mistakes in the same object show up in the same pass. The added error still
        // makes the load fail.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                Step s(*this, it.key());
                Error("unknown field " + Quote(it.key()));
            }
        }
        return true;
    }

    // Field readers: absent leaves `out` alone and returns false; a wrong type is an error.
    bool Number(const json& obj, const char* key, float& out) {
        // False covers both an absent member and a bad one, and just the bad one is reported here.
        // A caller that requires the member has to test contains() before adding its own "missing"
        // error, or a wrong type would be reported twice.
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_number()) {
            Step s(*this, key);
            Error("expected a number");
            return false;
        }
        std::optional<float> f = ContentReader::ToFloat(*it);
        if (!f) {
            Step s(*this, key);
            Error(ContentReader::Show(*it) + " is too large for a float");
            return false;
        }
        out = *f;
        return true;
    }
    bool Integer(const json& obj, const char* key, int& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        std::optional<long long> i = ContentReader::ToInteger(*it, lo, hi);
        if (!i) {
            Step s(*this, key);
            // Chooses between two messages: 2.5 is a number but has a fraction, so it gets
            // "expected a whole number"; 3000000000 is whole but above the int limit of
            // 2147483647, so ContentReader words the problem.
            const bool fraction = it->is_number_float() && it->get<double>() != std::floor(it->get<double>());
            Error(!it->is_number() || fraction ? "expected a whole number"
                                               : ContentReader::IntegerProblem(*it, lo, hi));
            return false;
        }
        out = static_cast<int>(*i);
        return true;
    }
    bool Bool(const json& obj, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            Step s(*this, key);
            Error("expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool String(const json& obj, const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_string()) {
            Step s(*this, key);
            Error("expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    // An array member; null when absent or not an array (the latter reported).
    const json* Array(const json& obj, const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Step s(*this, key);
            Error("expected an array");
            return nullptr;
        }
        return &*it;
    }

   private:
    const ContentReader* doc_;
    std::string file_;
    std::string base_;
    std::vector<PathStep> path_;
};

bool ReadVector(Reader& r, const json& v, Vector3& out) {
    // The three optionals start empty, so a value that is not an array, has the wrong length or
    // holds a part ToFloat refuses ends in the same error. `out` is written only when all three
    // parts are good.
    std::optional<float> f[3];
    if (v.is_array() && v.size() == 3)
        for (size_t i = 0; i < 3; ++i) f[i] = ContentReader::ToFloat(v[i]);
    if (!f[0] || !f[1] || !f[2]) {
        r.Error("expected [x, y, z]");
        return false;
    }
    out = {*f[0], *f[1], *f[2]};
    return true;
}

void ReadKeys(Reader& r, const json& track, const char* channel, std::vector<VectorKey>& out) {
    const json* keys = r.Array(track, channel);
    if (!keys) return;
    // Pushed after the Array call, which adds the channel name itself when it reports a wrong
    // type; the other way round, the name would appear twice in that path.
    Reader::Step s(r, channel);
    for (size_t i = 0; i < keys->size(); ++i) {
        Reader::Step si(r, static_cast<int>(i));
        const json& k = (*keys)[i];
        if (!r.Object(k, {"time", "value"})) continue;
        VectorKey key;
        if (!r.Number(k, "time", key.time)) {
            if (!k.contains("time")) r.Error("missing key time");
            continue;
        }
        auto value = k.find("value");
        if (value == k.end()) {
            r.Error("missing key value");
            continue;
        }
        {
            // The inner scope ends the value step early, so the order error below is placed on the
            // key and not on its value.
            Reader::Step sv(r, "value");
            if (!ReadVector(r, *value, key.value)) continue;
        }
        // Sampling finds its place among the keys by binary search, so they must not go back in
        // time. Equal times pass: 0, 0.5, 0.5 is accepted, and 0.4 after it is refused. The
        // comparison is with the last key kept, not the last one read.
        if (!out.empty() && key.time < out.back().time) {
            r.Error("keys must be in time order", "time");
            continue;
        }
        out.push_back(key);
    }
}

// Fills `clip` as far as it can and returns nothing; failure shows only in the reader's error
// list. A clip that caused errors may be partly filled, so it must not end up in a finished
// result.
void ReadClip(Reader& r, const json& v, AnimationClip& clip) {
    if (!r.Object(v, {"name", "length", "loop", "events", "tracks"})) return;
    // An absent name leaves the one the caller put in `clip`, such as the key of the clip's entry;
    // a given one replaces it.
    r.String(v, "name", clip.name);
    // hasLength ends up true only for a length above 0. Missing and non-positive lengths are
    // reported here, a wrong type already was by Number, and in all these cases the clip's events
    // are read for errors but not kept.
    bool hasLength = r.Number(v, "length", clip.length);
    if (!v.contains("length")) {
        r.Error("missing clip length");
    } else if (hasLength && !(clip.length > 0.0f)) {
        Reader::Step s(r, "length");
        r.Error("clip length must be above 0");
        hasLength = false;
    }
    r.Bool(v, "loop", clip.loop);

    if (const json* events = r.Array(v, "events")) {
        Reader::Step s(r, "events");
        for (size_t i = 0; i < events->size(); ++i) {
            Reader::Step si(r, static_cast<int>(i));
            const json& e = (*events)[i];
            if (!r.Object(e, {"time", "normalizedTime", "method", "int", "float", "string"})) continue;
            ClipEvent ev;
            float seconds = 0.0f, normalised = 0.0f;
            bool hasSeconds = r.Number(e, "time", seconds);
            bool hasNormalised = r.Number(e, "normalizedTime", normalised);
            if (e.contains("time") && e.contains("normalizedTime")) {
                r.Error("give either time or normalizedTime, not both", "normalizedTime");
                continue;
            }
            if (!e.contains("time") && !e.contains("normalizedTime")) {
                r.Error("missing event time (time in seconds or normalizedTime)");
                continue;
            }
            if (!hasSeconds && !hasNormalised) continue;
            // An absent method and an empty one share the message below; a wrong type was reported
            // by String and gets no second error. The contains() test has to come first, as
            // operator[] on a constant JSON object needs the key to exist.
            if (!r.String(e, "method", ev.method) || ev.method.empty()) {
                if (!e.contains("method") || (e["method"].is_string() && ev.method.empty()))
                    r.Error("missing event method");
                continue;
            }
            int argCount = static_cast<int>(e.contains("int")) + static_cast<int>(e.contains("float")) +
                           static_cast<int>(e.contains("string"));
            if (argCount > 1) {
                r.Error("an event takes at most one argument (int, float or string)");
                continue;
            }
            if (e.contains("int")) {
                int value = 0;
                if (!r.Integer(e, "int", value)) continue;
                ev.argument = EventArgument::Int(value);
            } else if (e.contains("float")) {
                float value = 0.0f;
                if (!r.Number(e, "float", value)) continue;
                ev.argument = EventArgument::Float(value);
            } else if (e.contains("string")) {
                std::string value;
                if (!r.String(e, "string", value)) continue;
                ev.argument = EventArgument::String(std::move(value));
            }
            if (!hasLength) continue;  // the time cannot be checked without a length
            // Both forms end up in seconds: a normalizedTime of 0.5 in a clip of length 2 becomes
            // 1.
            ev.time = hasSeconds ? seconds : normalised * clip.length;
            // Allows for rounding at the end of the clip. With length 2 the limit is 2.00002, so
            // 2.00001 passes and is pulled back to 2 below, while 2.1 is an error. The start has
            // no such margin.
            const float slack = 1e-5f * clip.length;
            if (ev.time < 0.0f || ev.time > clip.length + slack) {
                r.Error("event time is outside the clip", hasSeconds ? "time" : "normalizedTime");
                continue;
            }
            ev.time = std::min(ev.time, clip.length);
            clip.events.push_back(std::move(ev));
        }
    }

    if (const json* tracks = r.Array(v, "tracks")) {
        Reader::Step s(r, "tracks");
        for (size_t i = 0; i < tracks->size(); ++i) {
            Reader::Step si(r, static_cast<int>(i));
            const json& t = (*tracks)[i];
            if (!r.Object(t, {"path", "position", "rotation", "scale"})) continue;
            TransformTrack track;
            if (!r.String(t, "path", track.path)) {
                if (!t.contains("path")) r.Error("missing track path (\"\" for the animated object itself)");
                continue;
            }
            ReadKeys(r, t, "position", track.position);
            ReadKeys(r, t, "rotation", track.rotation);
            ReadKeys(r, t, "scale", track.scale);
            if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
                // The message goes to a track without any channel member; a track whose channel
                // members gave no keys is dropped without it.
                if (!t.contains("position") && !t.contains("rotation") && !t.contains("scale"))
                    r.Error("a track needs position, rotation or scale keys");
                continue;
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    // ForEachEvent fires in stored order, so events written out of order in the file have to be
    // sorted before the clip is used.
    clip.SortEvents();
}

// The parsed text, or null with the syntax error added to `errors`.
std::optional<ContentReader> ParseText(std::string_view text, std::string_view file,
                                       std::vector<AnimationLoadError>& errors) {
    try {
        return ContentReader::Parse(text, std::string(file));
    } catch (const ContentError& e) {
        // The parser throws on bad syntax; the error is put in the list so that callers see the
        // same kind of result as for bad content. Nothing else can be checked without a tree.
        errors.push_back(e);
        return std::nullopt;
    }
}

// Binary mode keeps the bytes as they are, with no newline translation. An empty file that opens
// gives empty text and returns true, so it is left to the parser to judge it.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

AnimationLoadError FileError(std::string_view file, std::string reason) {
    return AnimationLoadError(std::string(file), 0, 0, std::move(reason));
}

std::optional<ParameterType> ParseParameterType(const std::string& s) {
    if (s == "float") return ParameterType::Float;
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

// Matching against ToString keeps the accepted spellings equal to those printed in errors, and
// case counts. A new mode has to be added to this list, or files using it are told it is unknown.
std::optional<ConditionMode> ParseMode(const std::string& s) {
    for (ConditionMode m : {ConditionMode::If, ConditionMode::IfNot, ConditionMode::Greater,
                            ConditionMode::Less, ConditionMode::Equals, ConditionMode::NotEqual})
        if (s == ToString(m)) return m;
    return std::nullopt;
}

// Both sides ask whether a yes/no value is involved, and they must agree: If on a trigger fits
// (true, true), Equals on an int fits (false, false), Greater on a bool does not (false, true).
bool ModeFits(ConditionMode mode, ParameterType type) {
    bool flag = mode == ConditionMode::If || mode == ConditionMode::IfNot;
    bool flagParam = type == ParameterType::Bool || type == ParameterType::Trigger;
    return flag == flagParam;
}

// Reads one controller tree into `c`. Names of parameters and states become indices as they are
// read, so an entry can refer only to what is already in the controller or its layer. Both
// constructor arguments are held by reference and must outlive the object.
class ControllerReader {
   public:
    ControllerReader(Reader& r, AnimatorController& c) : r_(r), c_(c) {}

    void Read(const json& root) {
        if (!r_.Object(root, {"parameters", "clips", "layers"})) return;
        ReadParameters(root);
        ReadClips(root);
        const json* layers = r_.Array(root, "layers");
        if (!layers) {
            if (!root.contains("layers")) r_.Error("missing layers");
            return;
        }
        if (layers->empty()) {
            Reader::Step s(r_, "layers");
            r_.Error("a controller needs at least one layer");
            return;
        }
        Reader::Step s(r_, "layers");
        for (size_t i = 0; i < layers->size(); ++i) {
            Reader::Step si(r_, static_cast<int>(i));
            ReadLayer((*layers)[i]);
        }
    }

   private:
    Reader& r_;
    AnimatorController& c_;
    // The clips listed at the top of the file, kept by key just for this read so that states can
    // refer to them.
    std::vector<std::pair<std::string, AnimationClip>> clips_;

    void ReadParameters(const json& root) {
        const json* params = r_.Array(root, "parameters");
        if (!params) return;
        Reader::Step s(r_, "parameters");
        for (size_t i = 0; i < params->size(); ++i) {
            Reader::Step si(r_, static_cast<int>(i));
            const json& p = (*params)[i];
            if (!r_.Object(p, {"name", "type", "default"})) continue;
            AnimatorParameter param;
            std::string type;
            if (!r_.String(p, "name", param.name) || param.name.empty()) {
                if (!p.contains("name") || param.name.empty()) r_.Error("missing parameter name");
                continue;
            }
            if (c_.FindParameter(param.name) >= 0) {
                r_.Error("duplicate parameter " + Quote(param.name), "name");
                continue;
            }
            if (!r_.String(p, "type", type)) {
                if (!p.contains("type")) r_.Error("missing parameter type (int, float, bool or trigger)");
                continue;
            }
            std::optional<ParameterType> parsed = ParseParameterType(type);
            if (!parsed) {
                r_.Error("unknown parameter type " + Quote(type) + " (int, float, bool or trigger)", "type");
                continue;
            }
            param.type = *parsed;
            // The type decides how the default is read, so it must be known by now: 0.5 is fine
            // for a float but refused for an int. As the member is present, a false `ok` means a
            // bad value that was already reported.
            if (p.contains("default")) {
                bool ok = false;
                switch (param.type) {
                    case ParameterType::Float:
                        ok = r_.Number(p, "default", param.defaultFloat);
                        break;
                    case ParameterType::Int:
                        ok = r_.Integer(p, "default", param.defaultInt);
                        break;
                    case ParameterType::Bool:
                    case ParameterType::Trigger:
                        ok = r_.Bool(p, "default", param.defaultBool);
                        break;
                }
                if (!ok) continue;
            }
            c_.parameters.push_back(std::move(param));
        }
    }

    void ReadClips(const json& root) {
        auto it = root.find("clips");
        if (it == root.end()) return;
        Reader::Step s(r_, "clips");
        if (!it->is_object()) {
            r_.Error("expected an object of named clips");
            return;
        }
        for (auto c = it->begin(); c != it->end(); ++c) {
            Reader::Step sc(r_, c.key());
            AnimationClip clip;
            clip.name = c.key();
            size_t before = r_.errors.size();
            ReadClip(r_, c.value(), clip);
            if (r_.errors.size() == before) clips_.emplace_back(c.key(), std::move(clip));
        }
    }

    // Works in passes: state names, the default state, the states' contents, then the any-state
    // transitions. A layer without a usable name or states is given up after its error, as the
    // passes would have nothing to work on.
    void ReadLayer(const json& v) {
        if (!r_.Object(v, {"name", "weight", "defaultState", "states", "anyState"})) return;
        AnimatorLayer layer;
        if (!r_.String(v, "name", layer.name) || layer.name.empty()) {
            if (!v.contains("name") || layer.name.empty()) r_.Error("missing layer name");
            return;
        }
        if (c_.FindLayer(layer.name) >= 0) {
            r_.Error("duplicate layer " + Quote(layer.name), "name");
            return;
        }
        r_.Number(v, "weight", layer.weight);
        const json* states = r_.Array(v, "states");
        if (!states || states->empty()) {
            if (!states && !v.contains("states"))
                r_.Error("missing states");
            else if (states) {
                Reader::Step s(r_, "states");
                r_.Error("a layer needs at least one state");
            }
            return;
        }
        // Names first, so transitions can point at states defined after them.
        {
            Reader::Step s(r_, "states");
            for (size_t i = 0; i < states->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                const json& st = (*states)[i];
                AnimatorState state;
                if (st.is_object()) {
                    auto n = st.find("name");
                    if (n != st.end() && n->is_string()) state.name = n->get<std::string>();
                }
                if (!state.name.empty() && layer.FindState(state.name) >= 0)
                    r_.Error("duplicate state " + Quote(state.name), "name");
                // Added even when nameless or a duplicate, so that layer.states[i] stays the
                // counterpart of entry i in the file; the contents pass below relies on that.
                layer.states.push_back(std::move(state));
            }
        }
        std::string defaultState;
        if (r_.String(v, "defaultState", defaultState)) {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0) {
                Reader::Step s(r_, "defaultState");
                r_.Error("unknown state " + Quote(defaultState));
                layer.defaultState = 0;
            }
        }
        {
            Reader::Step s(r_, "states");
            for (size_t i = 0; i < states->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                // The vector has its final size by now, so the reference to states[i] stays valid
                // while ReadState looks through the same layer for destinations.
                ReadState((*states)[i], layer, layer.states[i]);
            }
        }
        if (const json* any = r_.Array(v, "anyState")) {
            Reader::Step s(r_, "anyState");
            for (size_t i = 0; i < any->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                AnimatorTransition t;
                if (ReadTransition((*any)[i], layer, true, t))
                    layer.anyStateTransitions.push_back(std::move(t));
            }
        }
        c_.layers.push_back(std::move(layer));
    }

    void ReadState(const json& v, const AnimatorLayer& layer, AnimatorState& state) {
        if (!r_.Object(v, {"name", "clip", "speed", "speedParameter", "behaviours", "transitions"})) return;
        // Empty here covers an absent name, an empty one and a value of another type, since the
        // names pass took strings only and reported none of these.
        if (state.name.empty()) {
            if (!v.contains("name") || v["name"].is_string())
                r_.Error("missing state name");
            else
                r_.String(v, "name", state.name);  // reports the wrong type
        }
        // A string refers to an entry of the shared clips, and anything else is read as a clip in
        // place; a number, say, then fails with "expected an object".
        auto clip = v.find("clip");
        if (clip == v.end()) {
            r_.Error("missing clip (an object with a length, or the name of an entry of \"clips\")");
        } else if (clip->is_string()) {
            const std::string ref = clip->get<std::string>();
            auto found =
                std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c.first == ref; });
            if (found == clips_.end()) {
                Reader::Step s(r_, "clip");
                r_.Error("unknown clip " + Quote(ref));
            } else {
                // This is a copy, so two states naming the same clip each own theirs, and the
                // shared list can go away after the read.
                state.clip = found->second;
            }
        } else {
            Reader::Step s(r_, "clip");
            ReadClip(r_, *clip, state.clip);
        }
        r_.Number(v, "speed", state.speed);
        std::string speedParam;
        if (r_.String(v, "speedParameter", speedParam)) {
            state.speedParameter = c_.FindParameter(speedParam);
            Reader::Step s(r_, "speedParameter");
            if (state.speedParameter < 0) {
                r_.Error("unknown parameter " + Quote(speedParam));
            } else if (c_.parameters[static_cast<size_t>(state.speedParameter)].type !=
                       ParameterType::Float) {
                r_.Error("speed parameter " + Quote(speedParam) + " must be a float");
                state.speedParameter = -1;
            }
        }
        if (const json* hooks = r_.Array(v, "behaviours")) {
            Reader::Step s(r_, "behaviours");
            for (size_t i = 0; i < hooks->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                const json& h = (*hooks)[i];
                if (!h.is_string() || h.get<std::string>().empty()) {
                    r_.Error("expected a behaviour class name");
                    continue;
                }
                state.hooks.push_back({h.get<std::string>(), 0});
            }
        }
        if (const json* transitions = r_.Array(v, "transitions")) {
            Reader::Step s(r_, "transitions");
            for (size_t i = 0; i < transitions->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                AnimatorTransition t;
                if (ReadTransition((*transitions)[i], layer, false, t))
                    state.transitions.push_back(std::move(t));
            }
        }
    }

    bool ReadTransition(const json& v, const AnimatorLayer& layer, bool anyState, AnimatorTransition& t) {
        // The two kinds accept different members: an any-state transition may set
        // canTransitionToSelf but has no exit time, and for an ordinary one it is the reverse. The
        // reads below cover both sets, since a member of the wrong kind has been reported here.
        if (anyState) {
            if (!r_.Object(v, {"destination", "conditions", "duration", "fixedDuration", "offset",
                               "canTransitionToSelf"}))
                return false;
        } else if (!r_.Object(v, {"destination", "conditions", "hasExitTime", "exitTime", "duration",
                                  "fixedDuration", "offset"})) {
            return false;
        }
        size_t before = r_.errors.size();
        std::string destination;
        if (!r_.String(v, "destination", destination)) {
            if (!v.contains("destination")) r_.Error("missing destination");
        } else {
            t.destination = layer.FindState(destination);
            if (t.destination < 0) r_.Error("unknown state " + Quote(destination), "destination");
        }
        r_.Bool(v, "hasExitTime", t.hasExitTime);
        if (r_.Number(v, "exitTime", t.exitTime) && t.exitTime < 0.0f) {
            Reader::Step s(r_, "exitTime");
            r_.Error("exit time must not be negative");
        }
        if (r_.Number(v, "duration", t.duration) && t.duration < 0.0f) {
            Reader::Step s(r_, "duration");
            r_.Error("duration must not be negative");
        }
        r_.Bool(v, "fixedDuration", t.fixedDuration);
        if (r_.Number(v, "offset", t.offset) && t.offset < 0.0f) {
            Reader::Step s(r_, "offset");
            r_.Error("offset must not be negative");
        }
        r_.Bool(v, "canTransitionToSelf", t.canTransitionToSelf);

        if (const json* conditions = r_.Array(v, "conditions")) {
            Reader::Step s(r_, "conditions");
            for (size_t i = 0; i < conditions->size(); ++i) {
                Reader::Step si(r_, static_cast<int>(i));
                AnimatorCondition c;
                if (ReadCondition((*conditions)[i], c)) t.conditions.push_back(c);
            }
        }
        // Leaves before the next check, because a rejected condition is not in t.conditions: a
        // transition whose one condition had a bad mode would otherwise also be reported as having
        // none.
        if (r_.errors.size() != before) return false;
        if (t.conditions.empty() && !t.hasExitTime) {
            r_.Error(anyState ? "an any-state transition needs conditions"
                              : "a transition needs conditions or an exit time");
            return false;
        }
        return true;
    }

    // Each check needs the one before it: the parameter's type decides which modes fit and whether
    // a threshold is required, so the first failure ends the read.
    bool ReadCondition(const json& v, AnimatorCondition& c) {
        if (!r_.Object(v, {"parameter", "mode", "threshold"})) return false;
        std::string name, mode;
        if (!r_.String(v, "parameter", name)) {
            if (!v.contains("parameter")) r_.Error("missing condition parameter");
            return false;
        }
        c.parameter = c_.FindParameter(name);
        if (c.parameter < 0) {
            r_.Error("unknown parameter " + Quote(name), "parameter");
            return false;
        }
        if (!r_.String(v, "mode", mode)) {
            if (!v.contains("mode")) r_.Error("missing condition mode");
            return false;
        }
        std::optional<ConditionMode> parsed = ParseMode(mode);
        if (!parsed) {
            r_.Error(
                "unknown condition mode " + Quote(mode) + " (If, IfNot, Greater, Less, Equals, NotEqual)",
                "mode");
            return false;
        }
        c.mode = *parsed;
        const AnimatorParameter& p = c_.parameters[static_cast<size_t>(c.parameter)];
        if (!ModeFits(c.mode, p.type)) {
            r_.Error("condition " + std::string(ToString(c.mode)) + " does not fit " +
                         std::string(ToString(p.type)) + " parameter " + Quote(name),
                     "mode");
            return false;
        }
        bool needsThreshold = p.type == ParameterType::Int || p.type == ParameterType::Float;
        if (!needsThreshold) {
            if (v.contains("threshold")) {
                Reader::Step s(r_, "threshold");
                r_.Error("a " + std::string(ToString(p.type)) + " condition takes no threshold");
                return false;
            }
            return true;
        }
        if (!v.contains("threshold")) {
            r_.Error("missing threshold");
            return false;
        }
        // Read as a whole number although the field is a float, so that a threshold of 1.5 on an
        // int parameter is an error.
        if (p.type == ParameterType::Int) {
            int threshold = 0;
            if (!r_.Integer(v, "threshold", threshold)) return false;
            c.threshold = static_cast<float>(threshold);
            return true;
        }
        return r_.Number(v, "threshold", c.threshold);
    }
};

}  // namespace

ControllerLoadResult AnimationLoader::ParseController(std::string_view text, std::string_view file) {
    ControllerLoadResult result;
    // `doc` owns the tree that `root` and the reader refer to, so it has to stay alive until
    // reading is done. On bad syntax the result already holds the error.
    std::optional<ContentReader> doc = ParseText(text, file, result.errors);
    if (!doc) return result;
    const json& root = doc->root();
    Reader r(&*doc, file);
    auto controller = std::make_shared<AnimatorController>();
    controller->file = file;
    ControllerReader(r, *controller).Read(root);
    if (!r.errors.empty()) {
        result.errors = std::move(r.errors);
        return result;
    }
    // Runs once the tree has given no errors and the last layer is in place; a controller with
    // errors is dropped before it gets here.
    controller->Finish();
    result.controller = std::move(controller);
    return result;
}

ControllerLoadResult AnimationLoader::LoadController(const std::string& path, std::string_view displayName) {
    // Errors show the display name if there is one, else the path. The view stays valid because
    // the text behind either one belongs to the caller for the length of this call.
    std::string_view name = displayName.empty() ? std::string_view(path) : displayName;
    std::string text;
    if (!ReadFile(path, text)) {
        ControllerLoadResult result;
        result.errors.push_back(FileError(name, "cannot read the file"));
        return result;
    }
    return ParseController(text, name);
}

ClipLibraryLoadResult AnimationLoader::ParseClipLibrary(std::string_view text, std::string_view file) {
    ClipLibraryLoadResult result;
    std::optional<ContentReader> doc = ParseText(text, file, result.errors);
    if (!doc) return result;
    const json& root = doc->root();
    Reader r(&*doc, file);
    auto library = std::make_shared<ClipLibrary>();
    if (r.Object(root, {"clips", "defaultClip", "playAutomatically"})) {
        auto clips = root.find("clips");
        if (clips == root.end()) {
            r.Error("missing clips");
        } else if (!clips->is_object()) {
            Reader::Step s(r, "clips");
            r.Error("expected an object of named clips");
        } else {
            Reader::Step s(r, "clips");
            for (auto c = clips->begin(); c != clips->end(); ++c) {
                Reader::Step sc(r, c.key());
                AnimationClip clip;
                clip.name = c.key();
                ReadClip(r, c.value(), clip);
                // Added even if reading it failed, so that a defaultClip naming it does not bring
                // a second error; with any error the whole library is dropped below.
                library->clips.push_back(std::move(clip));
            }
        }
        r.Bool(root, "playAutomatically", library->playAutomatically);
        if (r.String(root, "defaultClip", library->defaultClip) && !library->defaultClip.empty()) {
            // Matches on the clip's final name, not its key: an entry "open" that gives itself the
            // name "Open" is found as "Open".
            bool found = std::any_of(library->clips.begin(), library->clips.end(),
                                     [&](const AnimationClip& c) { return c.name == library->defaultClip; });
            if (!found) {
                Reader::Step s(r, "defaultClip");
                r.Error("unknown clip " + Quote(library->defaultClip));
            }
        }
    }
    if (!r.errors.empty()) {
        result.errors = std::move(r.errors);
        return result;
    }
    result.library = std::move(library);
    return result;
}

ClipLibraryLoadResult AnimationLoader::LoadClipLibrary(const std::string& path,
                                                       std::string_view displayName) {
    std::string_view name = displayName.empty() ? std::string_view(path) : displayName;
    std::string text;
    if (!ReadFile(path, text)) {
        ClipLibraryLoadResult result;
        result.errors.push_back(FileError(name, "cannot read the file"));
        return result;
    }
    return ParseClipLibrary(text, name);
}

// Reads into a local clip and moves it to `out` on success, so a failed read leaves `out` as it
// was. The name already in `out` serves as the default, and errors are appended to those in the
// caller's list.
bool AnimationLoader::ParseClip(const nlohmann::json& value, std::string_view file, std::string_view jsonPath,
                                AnimationClip& out, std::vector<AnimationLoadError>& errors) {
    Reader r(nullptr, file);
    r.SetBase(jsonPath);
    AnimationClip clip;
    clip.name = out.name;
    ReadClip(r, value, clip);
    if (!r.errors.empty()) {
        errors.insert(errors.end(), r.errors.begin(), r.errors.end());
        return false;
    }
    out = std::move(clip);
    return true;
}

}  // namespace velkor::anim

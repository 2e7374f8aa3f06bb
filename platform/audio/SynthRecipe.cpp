/*
 * Turns a JSON recipe into mono samples in two stages. Parse walks the document through Reader,
 * which stops at the first bad key or value, and fills plain structs whose ranges the renderer
 * relies on. Render then adds up the layers: RenderLayer splits one into its repeats and notes,
 * RenderTone adds each of these into the shared buffer, and the sum is scaled at the end. Noise
 * seeds derive from the recipe's seed and the position of the sounding, so no state carries over
 * between renders.
 */
#include "platform/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentReader.h"
#include "platform/math/Mathf.h"

namespace velkor {

namespace {

using Json = ContentReader::Json;

// Reads one recipe document; every complaint carries the JSON pointer of the value at fault.
class Reader {
   public:
    explicit Reader(const ContentReader& doc) : doc_(doc) {}

    // Has to leave by exception: Name ends in this call without a return value, and the other
    // checks go on to use the value they tested.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const {
        doc_.Fail(pointer, reason);
    }

    // Runs before an object's keys are read, so a misspelt optional key is an error instead of a
    // silent default. "comment" is accepted in any object checked here.
    void CheckKeys(const Json& obj, const std::string& ptr,
                   std::initializer_list<const char*> allowed) const {
        if (!obj.is_object()) Fail(ptr, "expected an object, got " + ContentReader::Show(obj));
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = it.key() == "comment";
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) {
                std::string all;
                for (const char* a : allowed) all += (all.empty() ? "" : ", ") + std::string(a);
                Fail(ContentReader::Child(ptr, it.key()),
                     "unknown key \"" + it.key() + "\" (one of: " + all + ")");
            }
        }
    }

    // A number in [lo, hi]; `openLow` excludes lo itself.
    float Number(const Json& obj, const std::string& ptr, const char* key, float fallback, float lo, float hi,
                 bool openLow = false) const {
        // The fallback is returned without a range check, which lets callers pass a value outside
        // [lo, hi], such as -1, to mark an absent key.
        if (!obj.contains(key)) return fallback;
        const Json& v = obj[key];
        const std::string at = ptr + "/" + key;
        if (!v.is_number()) Fail(at, std::string(key) + ": expected a number, got " + ContentReader::Show(v));
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi || (openLow && d <= lo)) {
            Fail(at, std::string(key) + ": " + ContentReader::Show(v) + " is outside " +
                         (openLow ? "(" : "[") + Short(lo) + ", " + Short(hi) + "]");
        }
        return static_cast<float>(d);
    }

    template <typename E>
    E Name(const Json& obj, const std::string& ptr, const char* key, E fallback,
           std::initializer_list<const char*> names, bool required) const {
        if (!obj.contains(key)) {
            if (required) Fail(ptr, std::string("missing \"") + key + "\"");
            return fallback;
        }
        const Json& v = obj[key];
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        if (v.is_string()) {
            // The position in `names` becomes the enum value, so the list has to follow the order
            // of the enum's declaration: "saw" is third, giving 2, which is SynthWave::Saw.
            int i = 0;
            for (const char* n : names) {
                if (v.get<std::string>() == n) return static_cast<E>(i);
                ++i;
            }
        }
        Fail(ptr + "/" + key,
             std::string(key) + ": unknown value " + ContentReader::Show(v) + " (one of: " + all + ")");
    }

   private:
    // Trims the six decimals of to_string for messages: 0.500000 becomes 0.5 and 44100.000000
    // becomes 44100.
    static std::string Short(float f) {
        std::string s = std::to_string(f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const ContentReader& doc_;
};

// A melody: "notes" lists one entry per step of "step" seconds, each a note name ("A2", "C#4"), a
// frequency in Hz, "." for a rest or "-" to hold the note before for one more step. "gate" is the
// share of its steps a note sounds (the rest of its last step is silent), so repeated notes part.
void ReadNotes(const Reader& r, const Json& j, const std::string& ptr, SynthLayer& l) {
    // ReadLayer comes here for any of the three keys, so the complaint points at the one that was
    // given without notes.
    if (!j.contains("notes"))
        r.Fail(ptr + (j.contains("step") ? "/step" : "/gate"),
               "\"step\" and \"gate\" belong to a layer with \"notes\"");
    const Json& notes = j["notes"];
    const std::string np = ptr + "/notes";
    if (!notes.is_array() || notes.empty()) r.Fail(np, "notes: expected a list of at least one note");
    if (!j.contains("step")) r.Fail(ptr, "a layer with \"notes\" needs \"step\"");
    if (j.contains("frequencyEnd"))
        r.Fail(ptr + "/frequencyEnd", "frequencyEnd: a layer of notes does not sweep");
    if (j.contains("duration"))
        r.Fail(ptr + "/duration", "duration: the notes and \"step\" time a layer of notes");
    const float step = r.Number(j, ptr, "step", 0.0f, 0.0f, SynthRecipe::kMaxDuration, true);
    const float gate = r.Number(j, ptr, "gate", 1.0f, 0.0f, 1.0f, true);
    constexpr float kTop = static_cast<float>(SynthRecipe::kSampleRate);
    // Steps per note, kept parallel to l.notes: whatever adds a note has to add an entry here, as
    // the lengths are worked out from both at the end.
    std::vector<int> steps;
    for (size_t i = 0; i < notes.size(); ++i) {
        const Json& n = notes[i];
        const std::string at = np + "/" + std::to_string(i);
        const float start = static_cast<float>(i) * step;
        if (n.is_number()) {
            const double hz = n.get<double>();
            if (!std::isfinite(hz) || hz <= 0.0 || hz > kTop)
                r.Fail(at, "notes: " + ContentReader::Show(n) + " Hz is outside (0, 44100]");
            l.notes.push_back(SynthNote{start, 0.0f, static_cast<float>(hz)});
            steps.push_back(1);
            continue;
        }
        const std::string name = n.is_string() ? n.get<std::string>() : std::string();
        if (name == ".") continue;
        // A hold is valid if the last note still reaches this entry. In "A2", ".", "-" the note
        // ends after 1 step while the hold begins at 2, so it is refused; the half step of slack
        // absorbs float rounding.
        if (name == "-") {
            if (l.notes.empty() ||
                l.notes.back().start + static_cast<float>(steps.back()) * step < start - step * 0.5f)
                r.Fail(at, "notes: \"-\" holds the note before it, and there is none");
            ++steps.back();
            continue;
        }
        const float f = SynthRecipe::NoteFrequency(name);
        if (f <= 0.0f)
            r.Fail(at,
                   "notes: unknown note " + ContentReader::Show(n) +
                       " (a name such as A4, C#3 or Eb5, a frequency, \".\" for a rest or \"-\" to hold)");
        l.notes.push_back(SynthNote{start, 0.0f, f});
        steps.push_back(1);
    }
    // The closing gap comes off once per note, not once per step: with a step of 0.5 s and a gate
    // of 0.8, a note held for 2 steps lasts (2 - 0.2) * 0.5 = 0.9 s.
    for (size_t i = 0; i < l.notes.size(); ++i)
        l.notes[i].length = (static_cast<float>(steps[i]) - (1.0f - gate)) * step;
}

// Needs the clip's duration already read, since a layer's start is checked against it. Where
// Number's inclusive upper bound is too loose, a second check follows: start must lie before the
// clip's end and duty below 1.
SynthLayer ReadLayer(const Reader& r, const Json& j, const std::string& ptr, float clipDuration) {
    r.CheckKeys(j, ptr,
                {"wave", "frequency", "frequencyEnd", "sweep", "volume", "start", "duration", "duty",
                 "vibrato", "lowpass", "highpass", "repeat", "every", "envelope", "notes", "step", "gate"});
    SynthLayer l;
    l.wave = r.Name<SynthWave>(j, ptr, "wave", SynthWave::Sine,
                               {"sine", "square", "saw", "triangle", "noise"}, true);
    constexpr float kTop = static_cast<float>(SynthRecipe::kSampleRate);
    l.frequency = r.Number(j, ptr, "frequency", l.frequency, 0.0f, kTop, true);
    l.frequencyEnd = r.Number(j, ptr, "frequencyEnd", -1.0f, 0.0f, kTop, true);
    l.sweep = r.Name<SynthSweep>(j, ptr, "sweep", SynthSweep::Exponential, {"linear", "exponential"}, false);
    l.volume = r.Number(j, ptr, "volume", 1.0f, 0.0f, 4.0f);
    l.start = r.Number(j, ptr, "start", 0.0f, 0.0f, clipDuration);
    if (j.contains("start") && l.start >= clipDuration)
        r.Fail(ptr + "/start", "start: the layer starts after the clip ends");
    l.duration = r.Number(j, ptr, "duration", -1.0f, 0.0f, SynthRecipe::kMaxDuration, true);
    l.duty = r.Number(j, ptr, "duty", 0.5f, 0.0f, 1.0f, true);
    if (l.duty >= 1.0f) r.Fail(ptr + "/duty", "duty: must be below 1");
    l.lowpass = r.Number(j, ptr, "lowpass", 0.0f, 0.0f, kTop);
    l.highpass = r.Number(j, ptr, "highpass", 0.0f, 0.0f, kTop);
    // The cast would turn 2.5 into 2, so the check after it looks at the JSON value itself and
    // refuses fractions.
    l.repeat = static_cast<int>(r.Number(j, ptr, "repeat", 1.0f, 1.0f, 1000.0f));
    if (j.contains("repeat") && !j["repeat"].is_number_integer())
        r.Fail(ptr + "/repeat", "repeat: expected a whole number");
    l.every = r.Number(j, ptr, "every", 0.0f, 0.0f, SynthRecipe::kMaxDuration);
    if (l.repeat > 1 && l.every <= 0.0f)
        r.Fail(ptr + (j.contains("every") ? "/every" : ""), "a repeated layer needs \"every\" > 0");
    if (j.contains("vibrato")) {
        const std::string vp = ptr + "/vibrato";
        r.CheckKeys(j["vibrato"], vp, {"rate", "depth"});
        l.vibratoRate = r.Number(j["vibrato"], vp, "rate", 0.0f, 0.0f, 100.0f);
        l.vibratoDepth = r.Number(j["vibrato"], vp, "depth", 0.0f, 0.0f, 1.0f);
    }
    if (j.contains("envelope")) {
        const std::string ep = ptr + "/envelope";
        const Json& e = j["envelope"];
        r.CheckKeys(e, ep, {"attack", "decay", "sustain", "release"});
        // The struct's own values serve as fallbacks, so an envelope that names just "attack"
        // keeps the release of 0.02 s.
        l.envelope.attack = r.Number(e, ep, "attack", l.envelope.attack, 0.0f, SynthRecipe::kMaxDuration);
        l.envelope.decay = r.Number(e, ep, "decay", l.envelope.decay, 0.0f, SynthRecipe::kMaxDuration);
        l.envelope.sustain = r.Number(e, ep, "sustain", l.envelope.sustain, 0.0f, 1.0f);
        l.envelope.release = r.Number(e, ep, "release", l.envelope.release, 0.0f, SynthRecipe::kMaxDuration);
    }
    if (j.contains("notes") || j.contains("step") || j.contains("gate")) ReadNotes(r, j, ptr, l);
    return l;
}

// Small deterministic generator for noise (xorshift32).
struct Noise {
    std::uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// Level at `t` seconds into a sounding of `length` seconds. With attack 0.1, decay 0.2 and sustain
// 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75. The release is a factor on top of whichever stage
// is running and reaches 0 at `length`, so a tone shorter than its release starts below full
// level. An attack or decay of 0 fails its comparison and is not divided by.
float Envelope(const SynthEnvelope& e, float t, float length) {
    float level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (e.release > 0.0f) level *= Mathf::Clamp01((length - t) / e.release);
    return level;
}

// One sounding of a layer: `length` seconds from `begin`, starting at `frequency` (and sweeping to the
// layer's end frequency, if it has one).
void RenderTone(const SynthLayer& l, float begin, float length, float startFrequency, std::uint32_t noiseSeed,
                std::vector<float>& out) {
    constexpr float kRate = static_cast<float>(SynthRecipe::kSampleRate);
    // One-pole smoothing factor for the cutoff. At 1 the filter passes its input through
    // unchanged, which is how an absent low-pass works.
    const float lowAlpha = l.lowpass > 0.0f ? 1.0f - std::exp(-2.0f * Mathf::PI * l.lowpass / kRate) : 1.0f;
    const float highAlpha =
        l.highpass > 0.0f ? 1.0f - std::exp(-2.0f * Mathf::PI * l.highpass / kRate) : 0.0f;
    const auto first = static_cast<size_t>(std::lround(begin * kRate));
    // Cuts the tone at the end of the buffer; a start at or past the end gives a count of 0, so
    // the writes below stay in range.
    const size_t count =
        std::min(static_cast<size_t>(std::lround(length * kRate)), out.size() - std::min(first, out.size()));
    Noise noise{noiseSeed};
    // Position within the wave's cycle, from 0 to 1. Adding up f / rate per sample, instead of
    // multiplying time by f, keeps the wave continuous while a sweep or vibrato changes f.
    double phase = 0.0;
    float held = noise.Next();
    float low = 0.0f;
    float lowForHigh = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = length > 0.0f ? t / length : 0.0f;
        float f = startFrequency;
        // Halfway from 220 to 880 Hz the linear sweep is at 550 and the exponential one at 440.
        // The ratio needs a start frequency above 0, which parsing ensures.
        if (l.frequencyEnd > 0.0f) {
            f = l.sweep == SynthSweep::Linear ? startFrequency + (l.frequencyEnd - startFrequency) * u
                                              : startFrequency * std::pow(l.frequencyEnd / startFrequency, u);
        }
        if (l.vibratoDepth > 0.0f)
            f *= 1.0f + l.vibratoDepth * std::sin(2.0f * Mathf::PI * l.vibratoRate * t);
        const auto p = static_cast<float>(phase);
        float s = 0.0f;
        switch (l.wave) {
            case SynthWave::Sine:
                s = std::sin(2.0f * Mathf::PI * p);
                break;
            case SynthWave::Square:
                s = p < l.duty ? 1.0f : -1.0f;
                break;
            case SynthWave::Saw:
                s = 2.0f * p - 1.0f;
                break;
            case SynthWave::Triangle:
                s = 1.0f - 4.0f * std::fabs(p - 0.5f);
                break;
            case SynthWave::Noise:
                s = held;
                break;
        }
        phase += static_cast<double>(f / kRate);
        if (phase >= 1.0) {
            // Drops whole cycles, as vibrato can push f beyond the sample rate. Noise takes a new
            // value at the wrap, so its frequency sets how often the value changes: at 4410 Hz one
            // is held for about 10 samples.
            phase -= std::floor(phase);
            if (l.wave == SynthWave::Noise) held = noise.Next();
        }
        if (l.wave == SynthWave::Noise && f >= kRate) held = noise.Next();
        low += lowAlpha * (s - low);
        s = low;
        if (l.highpass > 0.0f) {
            // The high-pass is the signal less its own low-passed copy.
            lowForHigh += highAlpha * (s - lowForHigh);
            s -= lowForHigh;
        }
        out[first + i] += s * l.volume * Envelope(l.envelope, t, length);
    }
}

void RenderLayer(const SynthLayer& l, float clipDuration, std::uint32_t seed, std::vector<float>& out) {
    const size_t voices = l.notes.empty() ? 1 : l.notes.size();
    for (int rep = 0; rep < l.repeat; ++rep) {
        const float begin = l.start + static_cast<float>(rep) * l.every;
        // Starts grow with each repeat, so the later ones would lie past the end too.
        if (begin >= clipDuration) break;
        for (size_t n = 0; n < voices; ++n) {
            // Each sounding has its own noise, the same on every render.
            const auto index = static_cast<std::uint32_t>(static_cast<size_t>(rep) * voices + n);
            const std::uint32_t noiseSeed = seed * 2654435761u + index * 40503u + 1u;
            if (l.notes.empty()) {
                // Repeats share the length of the first sounding: in a 2 s clip with a start of
                // 0.5 that is 1.5 s, and RenderTone cuts what runs past the clip's end.
                RenderTone(l, begin, l.duration > 0.0f ? l.duration : clipDuration - l.start, l.frequency,
                           noiseSeed, out);
                continue;
            }
            const SynthNote& note = l.notes[n];
            // Notes are stored in order of start, so the rest can be skipped as well.
            if (begin + note.start >= clipDuration) break;
            RenderTone(l, begin + note.start, note.length, note.frequency, noiseSeed, out);
        }
    }
}

}  // namespace

// Counts semitones from A4 and raises 2 to a twelfth of that. For Eb5, E is -5, the flat makes it
// -6 and one octave above 4 adds 12; the resulting 6 semitones give 440 * 2^0.5, about 622 Hz.
float SynthRecipe::NoteFrequency(std::string_view name) {
    // Semitones of each letter above A in its octave's count (octaves begin at C).
    static constexpr int kFromA[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return -1.0f;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1.0f;
    int semitones = kFromA[letter - 'A'];
    size_t at = 1;
    if (name.size() == 3) {
        if (name[1] == '#')
            ++semitones;
        else if (name[1] == 'b')
            --semitones;
        else
            return -1.0f;
        at = 2;
    }
    const char octave = name[at];
    if (octave < '0' || octave > '9') return -1.0f;
    semitones += 12 * (octave - '4');
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// Checks the document's shape before any lookup, and reads the duration before the layers, which
// are measured against it. The seed stays 1 when the file gives none.
SynthRecipe SynthRecipe::Parse(std::string_view text, const std::string& label) {
    const ContentReader content = ContentReader::Parse(text, label);
    const Json& doc = content.root();
    Reader r(content);
    r.CheckKeys(doc, "", {"duration", "volume", "seed", "layers"});
    SynthRecipe recipe;
    if (!doc.contains("duration")) r.Fail("", "missing \"duration\"");
    recipe.duration = r.Number(doc, "", "duration", 0.0f, 0.0f, kMaxDuration, true);
    recipe.volume = r.Number(doc, "", "volume", 1.0f, 0.0f, 1.0f);
    if (const Json* seed = ContentReader::Member(doc, "seed"))
        recipe.seed = content.IntegerOf<std::uint32_t>(*seed, "/seed", "seed");
    if (!doc.contains("layers")) r.Fail("", "missing \"layers\"");
    const Json& layers = doc["layers"];
    if (!layers.is_array() || layers.empty())
        r.Fail("/layers", "layers: expected a list of at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        recipe.layers.push_back(ReadLayer(r, layers[i], "/layers/" + std::to_string(i), recipe.duration));
    return recipe;
}

// Rounds instead of truncating, so a product that lands just below a whole number doesn't lose a
// sample.
size_t SynthRecipe::SampleCount() const {
    return static_cast<size_t>(std::lround(duration * static_cast<float>(kSampleRate)));
}

std::vector<float> SynthRecipe::Render() const {
    std::vector<float> out(SampleCount(), 0.0f);
    // The seed is shifted per layer, so two noise layers with equal settings don't start from the
    // same one.
    for (size_t i = 0; i < layers.size(); ++i)
        RenderLayer(layers[i], duration, seed + static_cast<std::uint32_t>(i) * 7919u, out);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Layers may add up past full scale; such a mix is scaled back rather than clipped.
    const float gain = volume * (peak > 1.0f ? 1.0f / peak : 1.0f);
    // With a peak of 1.6 and a volume of 0.5 the gain is 0.3125, bringing the loudest sample to
    // 0.5; a peak of 0.4 is not raised and ends at 0.2.
    for (float& s : out) s *= gain;
    return out;
}

}  // namespace velkor

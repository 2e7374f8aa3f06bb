#pragma once
// A sound described as a few synthesised layers (see docs/audio.md for the file format). Parsing
// checks every key and value and reports the line and column of the first bad one; rendering is
// deterministic (noise comes from a seeded generator), so a recipe always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"

namespace velkor {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };
enum class SynthSweep { Linear, Exponential };

struct SynthEnvelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.0f;     // seconds from full level down to sustain
    float sustain = 1.0f;   // level held after the decay, 0..1
    float release = 0.02f;  // seconds of fade at the end of the layer
};

// One note of a layer's melody: when it starts (seconds after the layer's start), how long it sounds
// and its pitch.
struct SynthNote {
    float start = 0.0f;
    float length = 0.0f;
    float frequency = 440.0f;
};

struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float frequency = 440.0f;    // Hz at the layer's start
    float frequencyEnd = -1.0f;  // Hz at its end; negative: no sweep
    SynthSweep sweep = SynthSweep::Exponential;
    float volume = 1.0f;
    float start = 0.0f;         // seconds into the clip
    float duration = -1.0f;     // seconds; negative: to the end of the clip
    float duty = 0.5f;          // high fraction of a square wave's period
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float lowpass = 0.0f;       // one-pole low-pass cutoff in Hz; 0: off
    float highpass = 0.0f;      // one-pole high-pass cutoff in Hz; 0: off
    int repeat = 1;             // the layer sounds this many times...
    float every = 0.0f;         // ...this many seconds apart
    SynthEnvelope envelope;
    // A melody instead of one tone: each note takes the layer's wave, filters and envelope with its
    // own pitch, start and length. Empty: the layer is one tone of `frequency`.
    std::vector<SynthNote> notes;
};

struct SynthRecipe {
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxDuration = 30.0f;

    float duration = 0.0f;
    float volume = 1.0f;
    std::uint32_t seed = 1;
    std::vector<SynthLayer> layers;

    // The pitch of a note name in scientific notation (A4 = 440 Hz, equal temperament): a letter A-G,
    // an optional sharp (#) or flat (b) and an octave 0-9 ("C#3", "Eb5"). Negative for anything else.
    static float NoteFrequency(std::string_view name);

    // Parses recipe text (comments allowed). Throws RecipeError naming `label`, line and column.
    static SynthRecipe Parse(std::string_view text, const std::string& label);

    // Mono float samples at kSampleRate, SampleCount() of them (duration * rate), peak at most `volume`.
    [[nodiscard]] std::vector<float> Render() const;
    [[nodiscard]] size_t SampleCount() const;
};

// Errors of recipe files: the content error (file, line, column, reason).
using RecipeError = ContentError;

}  // namespace velkor

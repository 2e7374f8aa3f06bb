/*
 * Renders synthesised sounds and judges them by measuring samples, not by comparing them with
 * stored audio. Three small measures do the work: RMS level for loudness and silence, peak for
 * full scale, and rising zero crossings for pitch. The first tests run over the recipes found in
 * the asset directory, checking their levels, their ends and that late rendering equals early
 * rendering. The rest parse short recipes written inline, whose sample counts and crossings can be
 * worked out by hand, and end with broken recipes whose error position and reason are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/core/AssetCache.h"
#include "platform/core/SceneLoader.h"

using namespace velkor;

namespace {

// Covers the samples from `from` up to but not including `to`, which must not go past the end of
// the vector. An empty range gives 0 instead of dividing by zero. The sum is kept in double
// because a second of sound adds up 44100 small squares.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Sign changes from negative to positive: one per period of a clean tone.
int RisingCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    // Starts one past `from`, so the pair compared stays inside the window. Silence counts
    // nothing, because the earlier sample must be strictly below zero. A tone that starts at zero
    // and rises is not counted at its start, which is one reason the tests allow a small
    // tolerance.
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

// Every recipe the game ships, by its asset path ("audio/bow_release"). Music loops are named *_loop.
std::vector<std::string> ShippedRecipeAssets() {
    std::vector<std::string> assets;
    // The list is built when the parameterised tests are registered, before a fixture has set the
    // asset root, so the directory is spelled out here. Subdirectories are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(VELKOR_SOURCE_DIR "/assets/audio"))
        if (entry.path().extension() == ".json") assets.push_back("audio/" + entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from one
    // machine to the next.
    std::sort(assets.begin(), assets.end());
    return assets;
}

bool IsLoop(const std::string& asset) {
    // The length check comes first because size() - 5 would wrap round for a shorter name. For
    // "audio/theme_loop", 16 characters long, the comparison starts at index 11.
    return asset.size() > 5 && asset.compare(asset.size() - 5, 5, "_loop") == 0;
}

class ShippedRecipes : public ::testing::TestWithParam<std::string> {
   protected:
    void SetUp() override { AssetDatabase::SetRoot(VELKOR_SOURCE_DIR "/assets"); }
    // The asset root is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { AssetDatabase::SetRoot("assets"); }
};

TEST_P(ShippedRecipes, RenderAudiblyWithinFullScaleAndEndWithoutAClick) {
    std::string error;
    AudioClip* clip = AudioClip::Load(GetParam(), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.0f);
    const auto& s = clip->data();
    // Stops the test here if the clip is nearly empty, since front() and back() below need samples
    // to read.
    ASSERT_GT(s.size(), 2u);
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f) << "nearly silent";
    EXPECT_LE(Peak(s), 1.0f);
    if (IsLoop(GetParam())) {
        // A loop starts and ends at silence, so the wrap from its last sample to its first is no
        // louder a step than the music itself takes.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        // And it is music, not a one-off: sound over most of its length.
        int quiet = 0;
        const size_t window = 2205;  // 50 ms
        // Only whole windows are measured; a shorter remainder at the end is left out.
        for (size_t i = 0; i + window <= s.size(); i += window)
            if (Rms(s, i, i + window) < 0.005f) ++quiet;
        // Fewer than a quarter of the windows may be quiet. A 10 s loop has 441000 samples, so 200
        // windows, and must have fewer than 50 quiet ones.
        EXPECT_LT(quiet, static_cast<int>(s.size() / window) / 4) << "mostly silence";
    } else {
        // A one-off sound ends in its release, so it does not click at its end.
        EXPECT_LT(std::fabs(s.back()), 0.05f);
    }
    // Cached: the same asset gives the same clip.
    EXPECT_EQ(AudioClip::Load(GetParam()), clip);
}

// A headless run puts the synthesis off until the samples are read: the clip then has exactly the
// length and the samples it has when rendered at load.
TEST_P(ShippedRecipes, RenderedWhenFirstReadTheClipIsTheSameAsRenderedAtLoad) {
    // Without clearing the cache, both loads could return one and the same clip and the comparison
    // would prove nothing.
    AssetCache::Clear();
    AudioClip* eager = AudioClip::Load(GetParam());
    ASSERT_NE(eager, nullptr);
    // A copy and not a reference, because the cache is cleared before the samples are compared.
    const std::vector<float> samples = eager->data();
    const float length = eager->length();
    AssetCache::Clear();
    // The flag is static and affects every load, so it is off for this one call only. It goes back
    // on before the next ASSERT, which would leave the test early on a failure.
    AudioClip::renderOnLoad = false;
    AudioClip* deferred = AudioClip::Load(GetParam());
    AudioClip::renderOnLoad = true;
    ASSERT_NE(deferred, nullptr);
    // Must come before data() is called, since reading the samples is what renders them and the
    // count would then no longer be the predicted one.
    EXPECT_EQ(deferred->samples(), static_cast<int>(samples.size())) << "counted before rendering";
    EXPECT_EQ(deferred->length(), length);
    EXPECT_EQ(deferred->data(), samples);
    // Both calls must return the same vector, not a fresh rendering each time.
    EXPECT_EQ(&deferred->data(), &deferred->data()) << "rendered once";
    // Leaves no clip loaded in deferred mode for a later test to pick up.
    AssetCache::Clear();
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedRecipes, ::testing::ValuesIn(ShippedRecipeAssets()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             // Test names may hold only letters, digits and underscores, so
                             // "audio/bow_release" becomes "bow_release". A recipe's file name has
                             // to keep to those characters too.
                             return i.param.substr(i.param.find('/') + 1);
                         });

TEST(SynthRecipe, ToneHasItsFrequencyAndSweepsWhereAsked) {
    auto steady =
        SynthRecipe::Parse(R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 441 } ] })", "t")
            .Render();
    ASSERT_EQ(steady.size(), 44100u);
    // At 441 Hz a period is exactly 100 samples, so one second holds 441 of them.
    EXPECT_NEAR(RisingCrossings(steady, 0, steady.size()), 441, 2);

    auto sweep = SynthRecipe::Parse(R"({ "duration": 1, "layers": [
        { "wave": "square", "frequency": 200, "frequencyEnd": 800, "sweep": "linear" } ] })",
                                    "t")
                     .Render();
    // Linear 200 -> 800 Hz: 175 periods in the first half and 325 in the second.
    EXPECT_NEAR(RisingCrossings(sweep, 0, 22050), 175, 3);
    // The pitch passes 500 Hz at the middle, so this half averages 650 Hz over 0.5 s, which is 325
    // periods; the first half averages 350 Hz and gives 175.
    EXPECT_NEAR(RisingCrossings(sweep, 22050, 44100), 325, 3);
}

TEST(SynthRecipe, LayersStartRepeatAndFadeOnTheirOwnTimes) {
    auto s = SynthRecipe::Parse(R"({ "duration": 1, "layers": [
        { "wave": "sine", "frequency": 300, "start": 0.25, "duration": 0.1, "repeat": 2, "every": 0.5,
          "envelope": { "attack": 0.0, "release": 0.0 } } ] })",
                                "t")
                 .Render();
    // Turns seconds into a sample index, dropping any fraction: 0.5 s is sample 22050.
    auto at = [](double sec) { return static_cast<size_t>(sec * 44100.0); };
    // The layer sounds from 0.25 to 0.35 s and again from 0.75 to 0.85 s. Each window stays 10 ms
    // clear of those edges, so rounding cannot let a sounding sample into a silent stretch, and
    // the silence can be compared with exactly 0.
    EXPECT_EQ(Rms(s, 0, at(0.24)), 0.0f);
    // A full-scale sine has an RMS of about 0.707, so 0.5 is passed with room to spare.
    EXPECT_GT(Rms(s, at(0.26), at(0.34)), 0.5f);
    EXPECT_EQ(Rms(s, at(0.36), at(0.74)), 0.0f);
    EXPECT_GT(Rms(s, at(0.76), at(0.84)), 0.5f);
    EXPECT_EQ(Rms(s, at(0.86), at(1.0)), 0.0f);

    // A square wave has the same size at every sample, so its RMS reads the envelope's level
    // directly.
    auto env = SynthRecipe::Parse(R"({ "duration": 1, "layers": [ { "wave": "square", "frequency": 100,
        "envelope": { "attack": 0.5, "sustain": 1, "release": 0 } } ] })",
                                  "t")
                   .Render();
    // Half way through the attack the level is half.
    EXPECT_NEAR(Rms(env, at(0.24), at(0.26)), 0.5f, 0.02f);
    EXPECT_NEAR(Rms(env, at(0.6), at(0.9)), 1.0f, 0.01f);
}

TEST(SynthRecipe, RendersTheSameSamplesEveryTimeAndScalesLoudMixesBack) {
    const char* text = R"({ "duration": 0.2, "seed": 7, "layers": [
        { "wave": "noise", "frequency": 44100, "volume": 2 }, { "wave": "saw", "frequency": 90, "volume": 2 } ] })";
    auto a = SynthRecipe::Parse(text, "t").Render();
    auto b = SynthRecipe::Parse(text, "t").Render();
    // The noise layer is the one that could differ, so equal vectors show that it repeats for the
    // same seed.
    EXPECT_EQ(a, b);
    // The two layers at volume 2 add up to more than full scale, and the mix is brought back to a
    // peak of 1.
    EXPECT_NEAR(Peak(a), 1.0f, 1e-5f);
    auto quiet = SynthRecipe::Parse(
                     R"({ "duration": 0.2, "volume": 0.25, "layers": [ { "wave": "square", "frequency": 90,
        "envelope": { "attack": 0, "release": 0 } } ] })",
                     "t")
                     .Render();
    // Scaling works downwards only: a mix that peaks at 0.25 is not raised to full scale.
    EXPECT_NEAR(Peak(quiet), 0.25f, 1e-5f);
}

TEST(SynthRecipe, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        float hz;
    };
    // Each pitch is 440 Hz times 2 to the power of its distance from A4 in twelfths of an octave.
    // C4 lies nine semitones below, so 440 times 2^(-9/12) is 261.626. The tolerance grows with
    // the pitch and is far smaller than a semitone, which is about 6 percent.
    for (const Case& c :
         {Case{"A4", 440.0f}, Case{"C4", 261.626f}, Case{"C#3", 138.591f}, Case{"Eb5", 622.254f},
          Case{"B3", 246.942f}, Case{"A0", 27.5f}, Case{"G9", 12543.85f}})
        EXPECT_NEAR(SynthRecipe::NoteFrequency(c.name), c.hz, c.hz * 1e-4f) << c.name;
    // A name that is not a note gives a negative value, which no real pitch can be. Lower-case
    // letters, a missing octave, a two-digit octave and a negative one are all refused.
    for (const char* bad : {"H2", "A", "a4", "A10", "Cx4", "C#", "", "Bb-1"})
        EXPECT_LT(SynthRecipe::NoteFrequency(bad), 0.0f) << bad;
}

TEST(SynthRecipe, NotesPlayTheirPitchesOnTheirStepsWithRestsHoldsAndGate) {
    // A4 for a step, a rest, C5 held for two steps, then 300 Hz twice with the gate parting them.
    auto s = SynthRecipe::Parse(R"({ "duration": 2, "layers": [
        { "wave": "sine", "notes": ["A4", ".", "C5", "-", 300, 300], "step": 0.25, "gate": 0.8,
          "start": 0.5, "envelope": { "attack": 0.0, "release": 0.0 } } ] })",
                                "t")
                 .Render();
    auto at = [](double sec) { return static_cast<size_t>(sec * 44100.0); };
    EXPECT_EQ(Rms(s, 0, at(0.5)), 0.0f) << "the layer's start delays the melody";
    // A gate of 0.8 leaves 0.2 s of the 0.25 s step sounding, and 440 times 0.2 is 88 periods.
    EXPECT_NEAR(RisingCrossings(s, at(0.5), at(0.7)), 88, 2);  // 440 Hz for 0.2 s
    EXPECT_EQ(Rms(s, at(0.701), at(1.0)), 0.0f) << "gate, then the rest";
    // The held note sounds for 2 steps less the gate's gap: 0.45 s of 523.25 Hz.
    EXPECT_NEAR(RisingCrossings(s, at(1.0), at(1.45)), 235, 2);
    // The hold spans 1.0 to 1.5 s, and only its last 0.05 s is silent: the gap comes once, after
    // the held note, and not between its two steps.
    EXPECT_EQ(Rms(s, at(1.451), at(1.5)), 0.0f);
    // 300 Hz for 0.2 s gives 60 periods.
    EXPECT_NEAR(RisingCrossings(s, at(1.5), at(1.7)), 60, 2);
    EXPECT_EQ(Rms(s, at(1.701), at(1.75)), 0.0f) << "two equal notes in a row are heard as two";
    // The last note runs from 1.75 to 1.95 s, so this window lies wholly inside it.
    EXPECT_GT(Rms(s, at(1.76), at(1.94)), 0.5f);
}

TEST(SynthRecipe, EachNoteHasItsOwnEnvelopeAndRepeatsRepeatTheMelody) {
    // Two notes of 0.5 s make a melody of 1 s, and repeating it every 1 s puts notes at 0, 0.5, 1
    // and 1.5 s with no pause between them.
    auto s = SynthRecipe::Parse(R"({ "duration": 2, "layers": [
        { "wave": "square", "notes": ["A3", "A3"], "step": 0.5, "repeat": 2, "every": 1,
          "envelope": { "attack": 0.25, "sustain": 1, "release": 0 } } ] })",
                                "t")
                 .Render();
    auto at = [](double sec) { return static_cast<size_t>(sec * 44100.0); };
    // Every note rises from silence over its own attack: half level a quarter of the way into the
    // attack's span of each of the four notes.
    for (double note : {0.0, 0.5, 1.0, 1.5}) {
        // The window is centred on 0.125 s, where a 0.25 s attack has reached level 0.5. If the
        // envelope ran over the whole melody instead, the later notes would already be at full
        // level here.
        EXPECT_NEAR(Rms(s, at(note + 0.12), at(note + 0.13)), 0.5f, 0.03f) << note;
        EXPECT_NEAR(Rms(s, at(note + 0.3), at(note + 0.45)), 1.0f, 0.01f) << note;
    }
}

struct BrokenRecipe {
    const char* name;
    const char* text;
    // Counted from 1 within the text. The line breaks in the cases are placed to make this number
    // tell the faulty spot from its surroundings.
    int line;
    const char* reason;
};

class BrokenRecipes : public ::testing::TestWithParam<BrokenRecipe> {};

TEST_P(BrokenRecipes, NameLineColumnAndReason) {
    const BrokenRecipe& b = GetParam();
    try {
        (void)SynthRecipe::Parse(b.text, "audio/bad.json");
        FAIL() << "parsed a broken recipe";
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.line, b.line) << e.what();
        EXPECT_GT(e.column, 0);
        EXPECT_NE(e.reason.find(b.reason), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file name and the line.
        EXPECT_EQ(std::string(e.what()).rfind("audio/bad.json:" + std::to_string(b.line) + ":", 0), 0u)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecipes,
    ::testing::Values(
        BrokenRecipe{"BadJson", "{ \"duration\": 1,\n  \"layers\": [ { \"wave\": } ] }", 2, "bad JSON"},
        BrokenRecipe{"UnknownWave", "{ \"duration\": 1, \"layers\": [\n  { \"wave\": \"sqare\" } ] }", 2,
                     "unknown value \"sqare\" (one of: sine, square, saw, triangle, noise)"},
        BrokenRecipe{"UnknownKey",
                     "{ \"duration\": 1, \"layers\": [\n  { \"wave\": \"sine\",\n    \"freq\": 3 } ] }", 3,
                     "unknown key \"freq\""},
        BrokenRecipe{"MissingDuration", "{\n  \"layers\": [ { \"wave\": \"sine\" } ] }", 1,
                     "missing \"duration\""},
        BrokenRecipe{"NoLayers", "{ \"duration\": 1,\n  \"layers\": [] }", 2, "at least one layer"},
        BrokenRecipe{"NegativeFrequency",
                     "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\",\n \"frequency\": -5 } ] }", 2,
                     "outside"},
        BrokenRecipe{"TooLong", "{\n \"duration\": 600, \"layers\": [ { \"wave\": \"sine\" } ] }", 2,
                     "outside"},
        BrokenRecipe{"StartsAfterEnd",
                     "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\",\n \"start\": 1 } ] }", 2,
                     "starts after the clip ends"},
        BrokenRecipe{"RepeatWithoutEvery",
                     "{ \"duration\": 1, \"layers\": [\n { \"wave\": \"sine\", \"repeat\": 3 } ] }", 2,
                     "needs \"every\""},
        BrokenRecipe{
            "BadEnvelope",
            "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\", \"envelope\":\n { \"sustain\": 2 } } ] }",
            2, "sustain"},
        BrokenRecipe{"UnknownNote",
                     "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\", \"step\": 0.1,\n"
                     " \"notes\": [\"A4\",\n \"H4\"] } ] }",
                     3, "unknown note \"H4\""},
        BrokenRecipe{"HoldAfterRest",
                     "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\", \"step\": 0.1,\n"
                     " \"notes\": [\"A4\", \".\",\n \"-\"] } ] }",
                     3, "holds the note before it"},
        BrokenRecipe{"NotesWithoutStep",
                     "{ \"duration\": 1, \"layers\": [\n { \"wave\": \"sine\", \"notes\": [\"A4\"] } ] }", 2,
                     "needs \"step\""},
        BrokenRecipe{"StepWithoutNotes",
                     "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\",\n \"step\": 0.1 } ] }", 2,
                     "belong to a layer with \"notes\""},
        BrokenRecipe{
            "NotesThatSweep",
            "{ \"duration\": 1, \"layers\": [ { \"wave\": \"sine\", \"step\": 0.1, \"notes\": [\"A4\"],\n"
            " \"frequencyEnd\": 300 } ] }",
            2, "does not sweep"}),
    [](const ::testing::TestParamInfo<BrokenRecipe>& i) { return std::string(i.param.name); });

}  // namespace

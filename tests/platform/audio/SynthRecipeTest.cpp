#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/core/SceneLoader.h"

using namespace velkor;

namespace {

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
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

struct ShippedRecipe {
    const char* asset;
    float length;
    bool loops;  // a music loop ends at full level so that it joins its own start
};

class ShippedRecipes : public ::testing::TestWithParam<ShippedRecipe> {
   protected:
    void SetUp() override { AssetDatabase::SetRoot(VELKOR_SOURCE_DIR "/assets"); }
    void TearDown() override { AssetDatabase::SetRoot("assets"); }
};

TEST_P(ShippedRecipes, RenderToTheirLengthAudiblyAndWithinFullScale) {
    std::string error;
    AudioClip* clip = AudioClip::Load(GetParam().asset, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->length(), GetParam().length, 1.0f / 44100.0f);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    const auto& s = clip->data();
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f) << "nearly silent";
    EXPECT_LE(Peak(s), 1.0f);
    // A one-off sound ends in its release, so it does not click at its end.
    if (!GetParam().loops) {
        EXPECT_LT(std::fabs(s.back()), 0.05f);
    }
    // Cached: the same asset gives the same clip.
    EXPECT_EQ(AudioClip::Load(GetParam().asset), clip);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedRecipes,
                         ::testing::Values(ShippedRecipe{"audio/bow_release", 0.35f, false},
                                           ShippedRecipe{"audio/bow_draw", 0.5f, false},
                                           ShippedRecipe{"audio/arrow_hit", 0.22f, false},
                                           ShippedRecipe{"audio/enemy_hit", 0.18f, false},
                                           ShippedRecipe{"audio/pickup", 0.45f, false},
                                           ShippedRecipe{"audio/ui_click", 0.04f, false},
                                           ShippedRecipe{"audio/arena_loop", 2.0f, true}),
                         [](const ::testing::TestParamInfo<ShippedRecipe>& i) {
                             std::string n = i.param.asset;
                             return n.substr(n.find('/') + 1);
                         });

TEST(SynthRecipe, ToneHasItsFrequencyAndSweepsWhereAsked) {
    auto steady =
        SynthRecipe::Parse(R"({ "duration": 1, "layers": [ { "wave": "sine", "frequency": 441 } ] })", "t")
            .Render();
    ASSERT_EQ(steady.size(), 44100u);
    EXPECT_NEAR(RisingCrossings(steady, 0, steady.size()), 441, 2);

    auto sweep = SynthRecipe::Parse(R"({ "duration": 1, "layers": [
        { "wave": "square", "frequency": 200, "frequencyEnd": 800, "sweep": "linear" } ] })",
                                    "t")
                     .Render();
    // Linear 200 -> 800 Hz: 175 periods in the first half and 325 in the second.
    EXPECT_NEAR(RisingCrossings(sweep, 0, 22050), 175, 3);
    EXPECT_NEAR(RisingCrossings(sweep, 22050, 44100), 325, 3);
}

TEST(SynthRecipe, LayersStartRepeatAndFadeOnTheirOwnTimes) {
    auto s = SynthRecipe::Parse(R"({ "duration": 1, "layers": [
        { "wave": "sine", "frequency": 300, "start": 0.25, "duration": 0.1, "repeat": 2, "every": 0.5,
          "envelope": { "attack": 0.0, "release": 0.0 } } ] })",
                                "t")
                 .Render();
    auto at = [](double sec) { return static_cast<size_t>(sec * 44100.0); };
    EXPECT_EQ(Rms(s, 0, at(0.24)), 0.0f);
    EXPECT_GT(Rms(s, at(0.26), at(0.34)), 0.5f);
    EXPECT_EQ(Rms(s, at(0.36), at(0.74)), 0.0f);
    EXPECT_GT(Rms(s, at(0.76), at(0.84)), 0.5f);
    EXPECT_EQ(Rms(s, at(0.86), at(1.0)), 0.0f);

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
    EXPECT_EQ(a, b);
    EXPECT_NEAR(Peak(a), 1.0f, 1e-5f);
    auto quiet = SynthRecipe::Parse(
                     R"({ "duration": 0.2, "volume": 0.25, "layers": [ { "wave": "square", "frequency": 90,
        "envelope": { "attack": 0, "release": 0 } } ] })",
                     "t")
                     .Render();
    EXPECT_NEAR(Peak(quiet), 0.25f, 1e-5f);
}

struct BrokenRecipe {
    const char* name;
    const char* text;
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
            2, "sustain"}),
    [](const ::testing::TestParamInfo<BrokenRecipe>& i) { return std::string(i.param.name); });

}  // namespace

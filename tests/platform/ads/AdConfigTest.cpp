/*
 * Checks how the advert settings are read from JSON: a good text fills the config, a bad one is
 * refused with a reason and leaves the config as it was. The last test loads the real settings
 * file from the assets directory and checks rules that hold between its values.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ads/AdConfig.h"
#include "platform/core/SceneLoader.h"

using namespace velkor;

namespace {

TEST(AdConfig, ReadsEveryKey) {
    AdConfig c;
    std::string error;
    // The text starts with a comment on purpose, since the parser accepts them in this file.
    ASSERT_TRUE(AdConfig::Parse(R"({ // comments are allowed
        "appId": "app", "units": {"reviveInterstitial": "r", "deathInterstitial": "d", "rewardedVideo": "v"},
        "latencySeconds": 0.5, "fillRate": 0.25, "minCloseSeconds": 1, "videoSeconds": 4,
        "reward": {"type": "Gems", "amount": 3}, "creatives": 3, "seed": 9 })",
                                "ads.json", c, &error))
        << error;
    EXPECT_EQ(c.appId, "app");
    EXPECT_EQ(c.reviveInterstitialUnit, "r");
    EXPECT_EQ(c.deathInterstitialUnit, "d");
    EXPECT_EQ(c.rewardedVideoUnit, "v");
    EXPECT_DOUBLE_EQ(c.latencySeconds, 0.5);
    EXPECT_DOUBLE_EQ(c.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(c.videoSeconds, 4.0);
    EXPECT_EQ(c.reward.type, "Gems");
    EXPECT_EQ(c.creatives, 3);
    EXPECT_EQ(c.seed, 9u);
}

struct BadCase {
    const char* text;
    const char* reason;
};

TEST(AdConfig, ABrokenFileChangesNothingAndSaysWhere) {
    // Reasons are matched as parts of the message. The first also pins the position, as file, line
    // and column: in {"fill": 1} column 10 is the value 1, not the key.
    const BadCase cases[] = {
        {R"({"fill": 1})", "ads.json:1:10: unknown key \"fill\""},
        {R"({"fillRate": 1.5})", "fillRate: expected 0 to 1"},
        {R"({"latencySeconds": -1})", "latencySeconds: expected 0 to 3600 seconds"},
        {R"({"units": {"banner": "b"}})", "unknown advert unit \"banner\""},
        {R"({"units": {"rewardedVideo": ""}})", "an advert unit needs a name"},
        {R"({"minCloseSeconds": 6, "videoSeconds": 5})", "a video cannot end before it may be closed"},
        {R"({"creatives": 0})", "creatives"},
        {R"([1, 2])", "expected an object of advert settings"},
    };
    for (const BadCase& c : cases) {
        AdConfig config;
        // A mark set before parsing; it must survive, so a failed parse cannot leave a half-filled
        // config behind.
        config.appId = "untouched";
        std::string error;
        EXPECT_FALSE(AdConfig::Parse(c.text, "ads.json", config, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(config.appId, "untouched");
    }
}

TEST(AdConfig, TheShippedFileNamesTheThreeUnits) {
    // Needs VELKOR_ASSETS to name the assets directory; without it the test fails here instead of
    // reading from a wrong place.
    const char* assets = std::getenv("VELKOR_ASSETS");
    ASSERT_NE(assets, nullptr);
    AssetDatabase::SetRoot(assets);
    AdConfig c;
    std::string error;
    ASSERT_TRUE(AdConfig::Load(c, &error)) << error;
    EXPECT_NE(c.reviveInterstitialUnit, c.deathInterstitialUnit);
    EXPECT_NE(c.reviveInterstitialUnit, c.rewardedVideoUnit);
    EXPECT_GT(c.fillRate, 0.0);
    // The same rule the parser enforces: a video may not end before it can be closed.
    EXPECT_GE(c.videoSeconds, c.minCloseSeconds);
}

}  // namespace

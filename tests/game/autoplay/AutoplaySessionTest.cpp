#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/autoplay/AutoplaySession.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Value.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The bot on the shipped main map, each session on a fresh runtime and a fresh save store.
class AutoplaySessionTest : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        PlayerPrefs::Install(nullptr);
    }
    void TearDown() override {
        Application::targetFrameRate = -1;
        AssetDatabase::SetRoot("assets");
        PlayerPrefs::ResetMemoryStore();
    }

    static AutoplaySummary Play(double seconds, std::uint32_t seed) {
        PlayerPrefs::ResetMemoryStore();
        std::optional<AutoplaySummary> summary;
        std::string error;
        {
            Runtime rt;
            if (AutoplaySession::PrepareEngine(&error))
                summary = AutoplaySession({seconds, seed, "IntoTheDark"}).Run(&error);
            SceneManager::Reset();
        }
        Application::targetFrameRate = -1;
        EXPECT_TRUE(summary.has_value()) << error;
        return summary.value_or(AutoplaySummary{});
    }
};

TEST_F(AutoplaySessionTest, SameSeedInOneProcessPlaysTheSameGame) {
    const AutoplaySummary a = Play(60.0, 7);
    const AutoplaySummary b = Play(60.0, 7);
    EXPECT_TRUE(a.SameGame(b)) << a.ToJsonLine() << "\n" << b.ToJsonLine();
    EXPECT_GE(a.gameTime, 60.0);
    EXPECT_GE(a.runs, 1);
    EXPECT_GT(a.playTime, 0.0);
}

TEST_F(AutoplaySessionTest, UnknownSceneIsReportedNotPlayed) {
    PlayerPrefs::ResetMemoryStore();
    Runtime rt;
    std::string error;
    ASSERT_TRUE(AutoplaySession::PrepareEngine(&error)) << error;
    EXPECT_FALSE(AutoplaySession({1.0, 1, "NoSuchMap"}).Run(&error).has_value());
    EXPECT_NE(error.find("NoSuchMap"), std::string::npos) << error;
    SceneManager::Reset();
}

// The summary line velkor prints, without its wall-clock figure.
Json RunBinary(const std::string& args) {
    const std::string command = std::string(VELKOR_BINARY) + " --headless " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) out += buffer.data();
    Json j = Json::parse(out, nullptr, false);
    if (j.is_object()) j.erase("wallSeconds");
    return j;
}

// Seed 2 loses a whole run inside the five minutes (its first death is revived, the second is not),
// so a score screen credits it. The seed is a fixture: which seed dies in time depends on the exact
// inputs the bot's touches make, so moving a control can move the run (seed 1 did, before the play
// screen was laid out for 150 %).
TEST_F(AutoplaySessionTest, FiveMinutesFromTheCommandLineKillAndRepeat) {
    ASSERT_TRUE(std::filesystem::exists(VELKOR_BINARY)) << "velkor is not built: " << VELKOR_BINARY;
    const Json first = RunBinary("--autoplay 300 --seed 2");
    const Json second = RunBinary("--autoplay 300 --seed 2");
    ASSERT_TRUE(first.is_object()) << "no summary line from velkor";
    EXPECT_GT(first.value("kills", 0), 0) << first.dump();
    // The revive offer is made (the advert controller is in place as after the loading screen),
    // taken, and its advert closed: the run goes on.
    EXPECT_GE(first.value("revives", 0), 1) << first.dump();
    EXPECT_LE(first.value("revives", 0), first.value("deaths", 0)) << first.dump();
    // Every finished run is credited on its score screen.
    EXPECT_GT(first.value("rudraEarned", 0), 0) << first.dump();
    EXPECT_GE(first.value("gameTime", 0.0), 300.0) << first.dump();
    EXPECT_EQ(first, second);
}

}  // namespace

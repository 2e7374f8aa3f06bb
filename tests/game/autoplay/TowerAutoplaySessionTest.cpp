#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/autoplay/AutoplaySession.h"
#include "game/autoplay/TowerAutoplaySession.h"
#include "game/tower/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The tower bot on the shipped tower mode, each session on a fresh runtime and a fresh save store.
class TowerAutoplaySessionTest : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
    }
    void TearDown() override {
        Application::targetFrameRate = -1;
        Time::timeScale = 1.0f;
        AssetDatabase::SetRoot("assets");
        PlayerPrefs::ResetMemoryStore();
    }

    // Plays a session; `after` looks at the runtime before it goes.
    template <typename After>
    static TowerAutoplaySummary Play(double seconds, std::uint32_t seed, const std::string& scene,
                                     After after) {
        PlayerPrefs::ResetMemoryStore();
        std::optional<TowerAutoplaySummary> summary;
        std::string error;
        {
            Runtime rt;
            if (AutoplaySession::PrepareEngine(&error))
                summary = TowerAutoplaySession({seconds, seed, scene}).Run(&error);
            if (summary) after();
            SceneManager::Reset();
        }
        Application::targetFrameRate = -1;
        Time::timeScale = 1.0f;
        EXPECT_TRUE(summary.has_value()) << error;
        return summary.value_or(TowerAutoplaySummary{});
    }
    static TowerAutoplaySummary Play(double seconds, std::uint32_t seed,
                                     const std::string& scene = "IndraTower") {
        return Play(seconds, seed, scene, [] {});
    }
};

int ZoneKills(const TowerAutoplaySummary& s) {
    return s.headKills + s.chestKills + s.legKills + s.freezeKills + s.explosionKills;
}

// Started in the first level and stopped while it is still being played: the session's kills are
// the level's own count, each sorted into one cause, and nothing has been banked yet.
TEST_F(TowerAutoplaySessionTest, KillsAreTheLevelsOwnCountEachWithOneCause) {
    int recorded = -1;
    bool ended = true;
    const TowerAutoplaySummary s = Play(45.0, 4, "IndraTower1", [&] {
        if (Manager* m = Runtime::Current().FindObjectOfType<Manager>()) {
            recorded = m->enemyDeathCount;
            ended = m->gameEnded;
        }
    });
    ASSERT_FALSE(ended) << s.ToJsonLine();
    EXPECT_GT(s.kills, 0) << s.ToJsonLine();
    EXPECT_EQ(s.kills, recorded) << s.ToJsonLine();
    EXPECT_EQ(ZoneKills(s), s.kills) << s.ToJsonLine();
    EXPECT_GT(s.headKills, 0) << s.ToJsonLine();
    EXPECT_GE(s.shots, s.headKills + s.chestKills + s.legKills) << s.ToJsonLine();
    EXPECT_EQ(s.highestLevel, 1);
    EXPECT_EQ(s.levelsWon + s.levelsLost, 0) << s.ToJsonLine();
    EXPECT_EQ(s.coinsEarned, 0) << s.ToJsonLine();
}

// From the tower menu through the whole first level: the bot starts it from the menu, the level
// ends, its panel banks the coins, and the bot goes on from the panel.
TEST_F(TowerAutoplaySessionTest, FromTheMenuALevelIsPlayedToItsEndAndItsCoinsBanked) {
    const TowerAutoplaySummary s = Play(260.0, 2);
    EXPECT_GE(s.levelsWon + s.levelsLost, 1) << s.ToJsonLine();
    EXPECT_GE(s.highestLevel, 1) << s.ToJsonLine();
    EXPECT_GT(s.coinsEarned, 0) << s.ToJsonLine();
    EXPECT_EQ(s.coinsHeld, s.coinsEarned) << "nothing to buy in this menu: " << s.ToJsonLine();
    EXPECT_EQ(ZoneKills(s), s.kills) << s.ToJsonLine();
    EXPECT_GE(s.gameTime, 260.0);
}

TEST_F(TowerAutoplaySessionTest, SameSeedInOneProcessPlaysTheSameGame) {
    const TowerAutoplaySummary a = Play(60.0, 7);
    const TowerAutoplaySummary b = Play(60.0, 7);
    EXPECT_TRUE(a.SameGame(b)) << a.ToJsonLine() << "\n" << b.ToJsonLine();
    EXPECT_GT(a.shots, 0) << a.ToJsonLine();
}

TEST_F(TowerAutoplaySessionTest, TowerScenesAreTheMenuAndItsLevels) {
    EXPECT_TRUE(TowerAutoplaySession::IsTowerScene("IndraTower"));
    EXPECT_TRUE(TowerAutoplaySession::IsTowerScene("IndraTower3"));
    EXPECT_FALSE(TowerAutoplaySession::IsTowerScene("IntoTheDark"));
    EXPECT_FALSE(TowerAutoplaySession::IsTowerScene("MayaMahal"));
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

TEST_F(TowerAutoplaySessionTest, FromTheCommandLineTheSameSeedPrintsTheSameSummary) {
    ASSERT_TRUE(std::filesystem::exists(VELKOR_BINARY)) << "velkor is not built: " << VELKOR_BINARY;
    const Json first = RunBinary("--autoplay 90 --seed 3 --scene IndraTower");
    const Json second = RunBinary("--autoplay 90 --seed 3 --scene IndraTower");
    ASSERT_TRUE(first.is_object()) << "no summary line from velkor";
    EXPECT_TRUE(first.contains("headKills")) << "not the tower's summary: " << first.dump();
    EXPECT_GT(first.value("kills", 0), 0) << first.dump();
    EXPECT_EQ(first, second);
}

}  // namespace

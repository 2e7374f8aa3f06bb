#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

// Every file the game ships must load: a broken prefab or scene would only show when played.
class ShippedContent : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        VelkorProject::RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        ASSERT_TRUE(SceneManager::LoadBuildList(&error)) << error;
    }
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::SetRoot("assets");
    }
    // First, so it outlives the runtime: the store, the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

TEST_F(ShippedContent, EveryPrefabLoads) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VELKOR_SOURCE_DIR) / "assets" / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        const std::string asset = "prefabs/" + entry.path().stem().string();
        try {
            EXPECT_NE(SceneLoader::LoadPrefab(asset), nullptr) << asset;
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST_F(ShippedContent, EveryBuildSceneLoadsAndRunsAFrame) {
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 13);
    for (const BuildEntry& entry : SceneManager::BuildList()) {
        try {
            Scene* s = SceneManager::LoadSceneNow(entry);
            EXPECT_EQ(s->buildIndex, entry.index);
            rt.StepHeadless();
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace

/*
 * Loads the game's prefabs and build scenes from the source tree and reports those that fail. Both
 * tests catch LoadError inside their loops, so one bad asset is recorded and the rest are still
 * tried.
 */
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
#include "tests/support/ShippedScene.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

// Every file the game ships must load: a broken prefab or scene would only show when played.
class ShippedContent : public velkor::testing::ShippedScene {
   protected:
};

TEST_F(ShippedContent, EveryPrefabLoads) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VELKOR_SOURCE_DIR) / "assets" / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        // The loader takes a path without extension: arrow_hero.json becomes prefabs/arrow_hero.
        const std::string asset = "prefabs/" + entry.path().stem().string();
        try {
            EXPECT_NE(SceneLoader::LoadPrefab(asset), nullptr) << asset;
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
        // Counts failed prefabs too, so the check after the loop fails only when no JSON file was
        // found.
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST_F(ShippedContent, EveryBuildSceneLoadsAndRunsAFrame) {
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 14);
    for (const BuildEntry& entry : SceneManager::BuildList()) {
        try {
            Scene* s = SceneManager::LoadSceneNow(entry);
            EXPECT_EQ(s->buildIndex, entry.index);
            // One frame is run per scene before the next replaces it.
            rt.StepHeadless();
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace

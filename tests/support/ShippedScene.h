#pragma once
// The game's scenes as they ship, for tests that load them headless from the source tree.
//
// SetUp points the assets at the source tree, registers the game's types and reads the layer names
// and the build list; nothing is loaded yet. Load(name) then opens one build scene as the game
// would (through the scene manager) and, unless told otherwise, steps one frame so that every
// component has started. TearDown forgets the loaded scenes and puts the asset root back.
//
// `state` is the fixture's first member, so it outlives the runtime (see ProcessStateScope): the
// save store, the log, the time scale and the frame rate come back after the scene is gone. A
// fixture that needs more before the load (a saved key, a seed) sets it in its own SetUp after
// calling ShippedScene::SetUp() and before Load.
//
// Header-only: the game's type registration lives in the game library, which the shared test
// support library does not link.

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "tests/support/ProcessStateScope.h"

namespace velkor::testing {

class ShippedScene : public ::testing::Test {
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

    // Opens the build scene `name` (in place of what is loaded, or beside it with Additive); steps
    // one frame when `step` is set.
    // The entry is kept in `entry` (null when the build list has no such scene, which fails the
    // test). Call it under ASSERT_NO_FATAL_FAILURE when the test cannot go on without the scene.
    void Load(const std::string& name, bool step = true, LoadSceneMode mode = LoadSceneMode::Single) {
        entry = SceneManager::FindBuildEntry(name);
        ASSERT_NE(entry, nullptr) << "no build scene named " << name;
        ASSERT_NE(SceneManager::LoadSceneNow(*entry, mode), nullptr) << SceneManager::LastError();
        if (step) rt.StepHeadless();
    }

    ProcessStateScope state;
    Runtime rt;
    const BuildEntry* entry = nullptr;
};

}  // namespace velkor::testing

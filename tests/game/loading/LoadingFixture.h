#pragma once
// A small game on disk for the loading screen: a "Loading Scene" with its bar and tip label, a
// lobby, two maps, a scene that does not build, and a welcome at index 5, with a "Tips" resource.
// Every test starts from a fresh install (empty store, sceneToLoad 1) and stops at the first frame
// of whatever scene the loading screen opens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameTypes.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/menu/MapsCanvas.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace frontdoor_testing {

namespace fs = std::filesystem;
using namespace velkor;

inline constexpr const char* kLoadingScene = R"({ "objects": [
    { "name": "Loader", "components": [ { "type": "LoadingSceneManager",
        "slider": "/Canvas/Bar:Slider", "tipText": "/Canvas/Tip:Text" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Bar", "components": [ { "type": "RectTransform" },
            { "type": "Slider", "interactable": false, "value": BAR_START } ] },
        { "name": "Tip", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] }
  ] })";

inline constexpr const char* kDefaultTips =
    R"({ "Tips": [ "Shoot first.", "Dive away.", "Mind the traps." ] })";

class LoadingFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetStatics();
        VelkorProject::RegisterGameTypes();
        Debug::SetEcho(false);
        root = fs::temp_directory_path() / ("velkor-loading-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "resources");
        WriteLoadingScene(0.0f);
        Write("scenes/lobby.json", R"({ "objects": [ { "name": "Lobby" } ] })");
        Write("scenes/map.json", R"({ "objects": [ { "name": "Arena" } ] })");
        Write("scenes/broken.json", R"({ "objects": [ { "name": "Arena", } ] })");
        Write("scenes/welcome.json", R"({ "objects": [ { "name": "Welcome" } ] })");
        Write("resources/Tips.json", kDefaultTips);
        AssetDatabase::SetRoot(root.string());
        SceneManager::SetBuildList({{0, "Loading Scene", "scenes/loading"},
                                    {1, "Lobby", "scenes/lobby"},
                                    {2, "IntoTheDark", "scenes/map"},
                                    {3, "MayaMahal", "scenes/broken"},
                                    {4, "IndraTower", "scenes/map"},
                                    {5, "FirstRun", "scenes/welcome"}});
        (void)Debug::TakeLines();
    }
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
        ResetStatics();
        Debug::SetEcho(true);
    }

    static void ResetStatics() {
        velkor::PlayerPrefs::Install(nullptr);
        velkor::PlayerPrefs::ResetMemoryStore();
        LoadingSceneManager::sceneToLoad = LoadingSceneManager::kLobbyIndex;
        velkor::Time::timeScale = 1.0f;
        velkor::Application::targetFrameRate = -1;
    }

    void Write(const std::string& asset, const std::string& text) const {
        std::ofstream(root / asset) << text;
    }

    void WriteLoadingScene(float barStart) const {
        std::string text = kLoadingScene;
        text.replace(text.find("BAR_START"), 9, std::to_string(barStart));
        Write("scenes/loading.json", text);
    }

    // The build index open now (-1 without a scene).
    static int ActiveIndex() {
        const velkor::Scene* s = velkor::SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }

    // Runs frames until a scene other than the loading screen is open (at most `limit` frames);
    // the index it reached.
    int RunUntilLeft(int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            rt.StepHeadless();
            if (ActiveIndex() > 0) return ActiveIndex();
        }
        return ActiveIndex();
    }

    // Opens the loading screen as the game does (at the end of a frame) and lets it finish.
    int Pass(int sceneIndex) {
        LoadingSceneManager::Load(sceneIndex);
        rt.StepHeadless();
        EXPECT_EQ(ActiveIndex(), 0) << "the loading screen did not open";
        return RunUntilLeft();
    }

    velkor::Runtime rt;
    fs::path root;
};

}  // namespace frontdoor_testing

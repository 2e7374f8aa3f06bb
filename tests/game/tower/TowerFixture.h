#pragma once
// An IndraTower level as it ships (the first unless told), loaded headless, for the tower tests: the Manager
// and its settings can be changed after the load and before the first frame (the settings are this runtime's
// own copy of the asset). A few builders make bare targets and enemies for the arrow tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/tower/Arrow.h"
#include "game/tower/Enemy.h"
#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "game/tower/PlayerArcher.h"
#include "game/tower/Ragdoll.h"
#include "game/tower/Spawner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "tests/support/ProcessStateScope.h"

namespace tower_testing {

using namespace velkor;

class TowerLevel : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        VelkorProject::RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        ASSERT_TRUE(SceneManager::LoadBuildList(&error)) << error;
        state.Seed(3);
        Application::targetFrameRate = 30;
    }
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::SetRoot("assets");
    }

    // Loads the level (by its build name); nothing of it has run a frame yet.
    void Load(int selectedCharacter = 0, const char* level = "IndraTower1") {
        PlayerPrefs::SetInt("selectedCharacter", selectedCharacter);
        const BuildEntry* entry = SceneManager::FindBuildEntry(level);
        ASSERT_NE(entry, nullptr);
        SceneManager::LoadSceneNow(*entry);
        manager = rt.FindObjectOfType<Manager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->data, nullptr);
        data = manager->data;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 30.0f))); }

    // The special-arrow buttons the level built, by their names ("0", "1", ...).
    static std::vector<std::string> ButtonNames() {
        std::vector<std::string> names;
        if (GameObject* holder = GameObject::Find("special arrow buttons"))
            for (Transform* c : holder->transform()->children())
                if (!c->gameObject()->IsDestroyScheduled()) names.push_back(c->gameObject()->name());
        return names;
    }
    static GameObject* ButtonOf(const specialArrow& s) {
        return s.button ? s.button->transform()->Find("button")->gameObject() : nullptr;
    }
    // A click where a player would make it: through the event system, so a button that cannot be
    // pressed swallows it.
    void Click(GameObject* element) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(EventSystem::Current().ClickCentre(element));
        Frames(1);
    }
    // A press, a drag of `dy` reference pixels over `frames` frames, and a release, with a finger.
    void Drag(float dy, int frames = 6, float x = 1300, float y = 500) {
        EventSystem& ev = EventSystem::Current();
        ev.PointerDown(1, Screen::FromReference({x, y}));
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            ev.PointerMove(
                1, Screen::FromReference({x, y + dy * static_cast<float>(i) / static_cast<float>(frames)}));
            Frames(1);
        }
        ev.PointerUp(1, Screen::FromReference({x, y + dy}));
        Frames(1);
    }
    static int Played(const std::string& clip) {
        int n = 0;
        for (const Playback& p : AudioSystem::Current().TakePlaybacks()) n += p.clip == clip ? 1 : 0;
        return n;
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    Manager* manager = nullptr;
    MainGameData* data = nullptr;
};

}  // namespace tower_testing

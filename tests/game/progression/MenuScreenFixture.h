#pragma once
// The shop and the achievement screen as the game ships them (their prefab files) under a root
// canvas, over a fresh store, beside a hero's bow holder with the nine bow models. Buttons are
// pressed as a player presses them: a click at their centre, handled in the next frame.

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/player/Bow.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ProcessStateScope.h"

namespace VelkorProject::testing {

class MenuScreenFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        state.Set(velkor::Application::isDevelopmentBuild, false);
        velkor::AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        state.AtExit([] { velkor::AssetDatabase::SetRoot("assets"); });
        RegisterGameTypes();
        canvas = velkor::GameObject::Create("Canvas");
        canvas->AddComponent<velkor::RectTransform>();
        canvas->AddComponent<velkor::Canvas>();
    }

    // The hero's bow holder: models "0" to "8", then the bow, which equips the saved one.
    Bow* MakeBow() {
        velkor::GameObject* holder = velkor::GameObject::Create("BowHolder");
        for (int i = 0; i < 9; ++i)
            velkor::GameObject::Create(std::to_string(i))->transform()->SetParent(holder->transform(), false);
        return holder->AddComponent<Bow>();
    }

    // A copy of the screen's prefab, shown, after its first frame.
    velkor::GameObject* Open(const char* prefab) {
        velkor::GameObject* templ = velkor::SceneLoader::LoadPrefab(prefab);
        EXPECT_NE(templ, nullptr) << prefab;
        if (!templ) return nullptr;
        screen = velkor::Instantiate(templ, canvas->transform(), false);
        screen->SetActive(true);
        rt.StepHeadless();
        return screen;
    }

    // The screen's object at `path` below its root (fails the test when there is none).
    velkor::GameObject* At(const std::string& path) const {
        velkor::Transform* t = screen ? screen->transform()->Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    template <typename T>
    T* At(const std::string& path) const {
        velkor::GameObject* go = At(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    void Click(const std::string& path) {
        velkor::GameObject* go = At(path);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(velkor::EventSystem::Current().ClickCentre(go)) << path;
        rt.StepHeadless();
    }

    // Active children of a pip row.
    int Pips(const std::string& path) const {
        velkor::GameObject* row = At(path);
        int n = 0;
        if (row)
            for (velkor::Transform* child : row->transform()->children())
                n += child->gameObject()->activeSelf();
        return n;
    }

    // First, so it outlives the runtime: the store and the settings come back after it.
    velkor::testing::ProcessStateScope state;
    velkor::Runtime rt;
    velkor::GameObject* canvas = nullptr;
    velkor::GameObject* screen = nullptr;
};

}  // namespace VelkorProject::testing

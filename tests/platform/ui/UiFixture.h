#pragma once
// A headless runtime with the UI types registered and helpers that build small UI trees in code.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/ProcessStateScope.h"

namespace velkor::testing {

struct Box {
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};

class UiFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterUiTypes();
        Screen::Reset();
        state.AtExit([] { Screen::Reset(); });
    }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // An object with a RectTransform under `parent`.
    GameObject* MakeBox(GameObject* parent, const std::string& name, const Box& box = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = box.anchoredPosition;
        rt->sizeDelta = box.size;
        rt->anchorMin = box.anchorMin;
        rt->anchorMax = box.anchorMax;
        rt->pivot = box.pivot;
        return go;
    }

    // A box with an Image (a raycast target) and then a component of type T.
    template <typename T>
    T* MakeWidget(GameObject* parent, const std::string& name, const Box& box = {}) {
        GameObject* go = MakeBox(parent, name, box);
        go->AddComponent<Image>();
        if constexpr (std::is_same_v<T, Image>)
            return go->GetComponent<Image>();
        else
            return go->AddComponent<T>();
    }

    EventSystem& Events() { return EventSystem::Current(); }
    void Frame() { rt.StepHeadless(); }
    void Click(Vector2 at, int pointerId = 1) {
        Events().PointerDown(pointerId, at);
        Events().PointerUp(pointerId, at);
        Frame();
    }

    // First, so it outlives the runtime: the log and the screen come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

}  // namespace velkor::testing

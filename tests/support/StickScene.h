#pragma once
// On-screen sticks built in code the way a loaded scene holds them, and fingers that press them
// through the event system. Shared by the engine's stick tests and the game's control tests.
//
// Every stick goes on one canvas. Its area is a 600x600 box with its lower-left corner at `corner`
// (reference pixels); the base is 200x200 (radius 100 px) centred in it, the handle 80x80. The
// stick is built switched off and switched on once its base and handle are in place, so it wakes
// up complete, as a loaded scene wakes it.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace velkor::testing {

// The handle's colour in the scene: the stick's colour while held.
inline constexpr Color kHandleColour{0.9f, 0.8f, 0.2f, 1.0f};

class StickBuilder {
   public:
    template <typename T>
    T* Make(const std::string& name, Vector2 corner) {
        if (!canvas_) {
            canvas_ = GameObject::Create("Canvas");
            canvas_->AddComponent<RectTransform>();
            canvas_->AddComponent<Canvas>();
        }
        GameObject* area = Box(canvas_, name, {600, 600});
        area->SetActive(false);
        auto* areaRect = area->GetComponent<RectTransform>();
        areaRect->anchorMin = areaRect->anchorMax = areaRect->pivot = {0, 0};
        areaRect->anchoredPosition = corner;
        area->AddComponent<Image>()->color = Color::clear();
        area->AddComponent<CanvasGroup>();
        GameObject* base = Box(area, "Background", {200, 200});
        base->AddComponent<Image>();
        GameObject* knob = Box(base, "Handle", {80, 80});
        knob->AddComponent<Image>()->color = kHandleColour;
        T* stick = area->AddComponent<T>();
        stick->background = base->GetComponent<RectTransform>();
        stick->handle = knob->GetComponent<RectTransform>();
        area->SetActive(true);
        return stick;
    }

    // Screen point of the centre of a stick's area.
    static Vector2 Centre(const Joystick* stick) {
        return stick->GetComponent<RectTransform>()->GetScreenRect().center();
    }

   private:
    static GameObject* Box(GameObject* parent, const std::string& name, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<RectTransform>()->sizeDelta = size;
        return go;
    }
    GameObject* canvas_ = nullptr;
};

// A finger on a stick: press at the area's centre, drag by a value (in base radii), lift.
struct Finger {
    explicit Finger(int pointerId = 1) : id(pointerId) {}
    int id;
    void Press(const Joystick* stick) {
        at = StickBuilder::Centre(stick);
        EventSystem::Current().PointerDown(id, at);
    }
    void DragTo(const Joystick* stick, Vector2 value) {
        const Vector2 c = StickBuilder::Centre(stick);
        at = {c.x + value.x * 100.0f, c.y + value.y * 100.0f};
        EventSystem::Current().PointerMove(id, at);
    }
    void Lift() { EventSystem::Current().PointerUp(id, at); }
    Vector2 at;
};

}  // namespace velkor::testing

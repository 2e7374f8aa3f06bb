#pragma once
// The play screen's sticks built in code and pressed through the event system, as fingers do.

#include <gtest/gtest.h>

#include <string>

#include "game/controls/AttackJoystick.h"
#include "game/controls/Handheld.h"
#include "game/controls/MovementJoystick.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace VelkorProject::controlstest {

// The handle's colour in the scene: the stick's colour while held.
inline constexpr velkor::Color kHandleColour{0.9f, 0.8f, 0.2f, 1.0f};

// Builds sticks on one canvas. Each stick's area is a 600x600 box with its lower-left corner at
// `corner`; the base is 200x200 (radius 100 px) and the handle 80x80.
class StickBuilder {
   public:
    template <typename T>
    T* Make(const std::string& name, velkor::Vector2 corner) {
        if (!canvas_) {
            canvas_ = velkor::GameObject::Create("Canvas");
            canvas_->AddComponent<velkor::RectTransform>();
            canvas_->AddComponent<velkor::Canvas>();
        }
        // Built switched off, so the stick wakes up with its base and handle in place, as a loaded
        // scene wakes it.
        velkor::GameObject* area = Box(canvas_, name, {600, 600});
        area->SetActive(false);
        auto* areaRect = area->GetComponent<velkor::RectTransform>();
        areaRect->anchorMin = areaRect->anchorMax = areaRect->pivot = {0, 0};
        areaRect->anchoredPosition = corner;
        area->AddComponent<velkor::Image>()->color = velkor::Color::clear();
        area->AddComponent<velkor::CanvasGroup>();
        velkor::GameObject* base = Box(area, "Background", {200, 200});
        base->AddComponent<velkor::Image>();
        velkor::GameObject* knob = Box(base, "Handle", {80, 80});
        knob->AddComponent<velkor::Image>()->color = kHandleColour;
        T* stick = area->AddComponent<T>();
        stick->background = base->GetComponent<velkor::RectTransform>();
        stick->handle = knob->GetComponent<velkor::RectTransform>();
        area->SetActive(true);
        return stick;
    }

    // Screen point of the centre of a stick's area.
    static velkor::Vector2 Centre(const velkor::Joystick* stick) {
        return stick->GetComponent<velkor::RectTransform>()->GetScreenRect().center();
    }

   private:
    static velkor::GameObject* Box(velkor::GameObject* parent, const std::string& name, velkor::Vector2 size) {
        velkor::GameObject* go = velkor::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<velkor::RectTransform>()->sizeDelta = size;
        return go;
    }
    velkor::GameObject* canvas_ = nullptr;
};

// A finger on a stick: press at the area's centre, drag by a value (in base radii), lift.
struct Finger {
    explicit Finger(int pointerId = 1) : id(pointerId) {}
    int id;
    void Press(const velkor::Joystick* stick) {
        at = StickBuilder::Centre(stick);
        velkor::EventSystem::Current().PointerDown(id, at);
    }
    void DragTo(const velkor::Joystick* stick, velkor::Vector2 value) {
        const velkor::Vector2 c = StickBuilder::Centre(stick);
        at = {c.x + value.x * 100.0f, c.y + value.y * 100.0f};
        velkor::EventSystem::Current().PointerMove(id, at);
    }
    void Lift() { velkor::EventSystem::Current().PointerUp(id, at); }
    velkor::Vector2 at;
};

// Static state of the sticks and the vibration hook, cleared between tests.
inline void ResetStickStatics() {
    AttackJoystick::attackEvent.Clear();
    TripleAttackJoystick::attackEvent.Clear();
    PowerAttackJoystick::attackEvent.Clear();
    Handheld::Reset();
    velkor::Screen::Reset();
}

}  // namespace VelkorProject::controlstest

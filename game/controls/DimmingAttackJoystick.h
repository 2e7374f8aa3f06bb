#pragma once
// The floating attack stick of a mode paid with mana (triple and power). The hero switches it off
// while the mode cannot be paid: disabled it receives no pointer events and is drawn at half alpha.
// Its base image shows only while a finger holds it; its release raises the class's own attackEvent
// with the values the stick read at that moment.
//
// Each stick class derives from this template with itself as the argument, so each has its own
// `instance` and `attackEvent`.

#include "game/common/SingleInstance.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

template <typename Stick>
class DimmingAttackJoystick : public velkor::FloatingJoystick, public SingleInstance<Stick> {
   public:
    using SingleInstance<Stick>::instance;
    // (h, v) at the release.
    static inline velkor::Event<float, float> attackEvent;

    velkor::Ref<velkor::Image> handleImage;
    velkor::Ref<velkor::Image> backgroundImage;
    velkor::Ref<velkor::CanvasGroup> canvasGroup;

    static void Reflect(velkor::TypeBuilder<Stick>& t) {
        t.Static("instance", &instance, false)
            .Field("handleImage", &DimmingAttackJoystick::handleImage)
            .Field("backgroundImage", &DimmingAttackJoystick::backgroundImage)
            .Field("canvasGroup", &DimmingAttackJoystick::canvasGroup)
            .Method("Activate", &DimmingAttackJoystick::Activate);
    }

    // Full strength, or half alpha with the base image hidden. Showing does not bring the base back:
    // it appears with the next press.
    void Activate(bool status) {
        if (!status) {
            ShowBackground(false);
            if (canvasGroup) canvasGroup->alpha = 0.5f;
        } else if (canvasGroup) {
            canvasGroup->alpha = 1.0f;
        }
    }

    void Awake() override {
        this->ClaimInstance();
        velkor::RectTransform* h = handle.get();
        handleImage = h ? h->template GetComponent<velkor::Image>() : nullptr;
        velkor::RectTransform* b = background.get();
        backgroundImage = b ? b->template GetComponent<velkor::Image>() : nullptr;
        canvasGroup = GetComponent<velkor::CanvasGroup>();
    }
    void OnDestroy() override { this->ReleaseInstance(); }
    void OnEnable() override { Activate(true); }
    void OnDisable() override {
        Activate(false);
        FloatingJoystick::OnDisable();
    }
    void Start() override {
        ShowBackground(false);
        FloatingJoystick::Start();
    }
    void OnPointerDown(velkor::PointerEventData& eventData) override {
        ShowBackground(true);
        FloatingJoystick::OnPointerDown(eventData);
    }
    void OnPointerUp(velkor::PointerEventData& eventData) override {
        if (eventData.pointerId != pointerId()) return;
        ShowBackground(false);
        if (!attackEvent.Empty()) attackEvent.Invoke(Horizontal(), Vertical());
        FloatingJoystick::OnPointerUp(eventData);
    }

   private:
    void ShowBackground(bool show) {
        if (velkor::Image* image = backgroundImage.get()) image->set_enabled(show);
    }
};

}  // namespace VelkorProject

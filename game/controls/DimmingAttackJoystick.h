#pragma once
// The floating attack stick of a mode paid with mana (triple and power). The hero switches it off
// while the mode cannot be paid: disabled it receives no pointer events and is drawn at half alpha,
// its base and knob greyed. Its base image shows only while a finger holds it, or, on a stick
// visibleAtRest, is drawn fainter at rest (kRestAlpha of its colour's alpha) and at full colour
// while held. Its release raises the class's own attackEvent with the values the stick read at
// that moment.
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

    static constexpr float kRestAlpha = 0.6f;

    // Full strength, or half alpha, greyed and with the base image at rest. Showing does not bring a
    // hidden base back: it appears with the next press.
    void Activate(bool status) {
        usable_ = status;
        if (!status) {
            ShowBackground(false);
            if (canvasGroup) canvasGroup->alpha = 0.5f;
        } else if (canvasGroup) {
            canvasGroup->alpha = 1.0f;
        }
        Paint();
    }

    // The colour of `c` with its hue taken out and darkened: the look of a control that cannot act.
    [[nodiscard]] static velkor::Color Greyed(velkor::Color c) {
        const float grey = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.7f;
        return {grey, grey, grey, c.a};
    }

    void Awake() override {
        this->ClaimInstance();
        velkor::RectTransform* h = handle.get();
        handleImage = h ? h->template GetComponent<velkor::Image>() : nullptr;
        velkor::RectTransform* b = background.get();
        backgroundImage = b ? b->template GetComponent<velkor::Image>() : nullptr;
        canvasGroup = GetComponent<velkor::CanvasGroup>();
        if (handleImage) handleColour_ = handleImage->color;
        if (backgroundImage) baseColour_ = backgroundImage->color;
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
        held_ = show;
        if (velkor::Image* image = backgroundImage.get()) image->set_enabled(show || visibleAtRest);
        Paint();
    }
    // The scene's colours, greyed while the stick is off; a base shown at rest is fainter.
    void Paint() {
        if (velkor::Image* h = handleImage.get()) h->color = usable_ ? handleColour_ : Greyed(handleColour_);
        if (velkor::Image* b = backgroundImage.get()) {
            velkor::Color c = usable_ ? baseColour_ : Greyed(baseColour_);
            if (visibleAtRest && !held_) c.a *= kRestAlpha;
            b->color = c;
        }
    }

    velkor::Color handleColour_ = velkor::Color::white();
    velkor::Color baseColour_ = velkor::Color::white();
    bool usable_ = true;
    bool held_ = false;
};

}  // namespace VelkorProject

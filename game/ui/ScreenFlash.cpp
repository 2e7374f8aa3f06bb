#include "game/ui/ScreenFlash.h"

#include <algorithm>

#include "game/ui/MotionSettings.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

using namespace velkor;

void ScreenFlash::Reflect(TypeBuilder<ScreenFlash>& t) {
    t.Field("image", &ScreenFlash::image)
        .Field("peakAlpha", &ScreenFlash::peakAlpha)
        .Field("fadeTime", &ScreenFlash::fadeTime)
        .Field("delay", &ScreenFlash::delay)
        .Field("flashCount", &ScreenFlash::flashCount)
        .Property("alpha", &ScreenFlash::alpha)
        .Method("Flash", &ScreenFlash::Flash);
}

void ScreenFlash::Awake() {
    if (!image) image = GetComponent<Image>();
    Show(0.0f);
}

void ScreenFlash::Flash() {
    ++flashCount;
    if (delay > 0.0f) {
        pending_ = delay;
        return;
    }
    Peak();
}

void ScreenFlash::Peak() {
    gentle_ = MotionSettings::Reduced();
    if (gentle_) {
        // No flash: a weak tint that rises and fades slowly, never a jump.
        rising_ = true;
        return;
    }
    rising_ = false;
    Show(peakAlpha);
}

void ScreenFlash::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (pending_ >= 0.0f) {
        pending_ -= dt;
        if (pending_ < 0.0f) Peak();
        return;
    }
    const float peak = gentle_ ? peakAlpha * MotionSettings::kFlashScale : peakAlpha;
    if (rising_) {
        const float rise = peak * dt / MotionSettings::kFlashRise;
        rising_ = alpha_ + rise < peak;
        Show(std::min(alpha_ + rise, peak));
        return;
    }
    if (alpha_ <= 0.0f) return;
    const float fade = gentle_ ? fadeTime * MotionSettings::kFadeStretch : fadeTime;
    const float step = fade > 0.0f ? peak * dt / fade : alpha_;
    Show(std::max(alpha_ - step, 0.0f));
}

void ScreenFlash::Show(float a) {
    alpha_ = a;
    if (Image* i = image.get()) i->color.a = a;
}

}  // namespace VelkorProject

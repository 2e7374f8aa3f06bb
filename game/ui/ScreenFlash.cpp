/*
 * Runs a small timer over one image's alpha: a flash either peaks at once or waits in pending_,
 * and Update counts that wait down before it fades the alpha to zero.
 */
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
    // Reduced motion: the flash is counted but never drawn; the image stays as it is.
    if (MotionSettings::Reduced()) return;
    Show(peakAlpha);
}

void ScreenFlash::Update() {
    const float dt = Time::unscaledDeltaTime;
    // The countdown returns before the fade, so a peak reached here is kept until the next update,
    // and an older flash holds its alpha during the wait.
    if (pending_ >= 0.0f) {
        pending_ -= dt;
        if (pending_ < 0.0f) Peak();
        return;
    }
    if (alpha_ <= 0.0f) return;
    // Linear fade: with peak 0.8, fadeTime 0.5 and dt 0.1 a step is 0.16; a fadeTime of zero
    // clears the image in one update.
    const float step = fadeTime > 0.0f ? peakAlpha * dt / fadeTime : alpha_;
    Show(std::max(alpha_ - step, 0.0f));
}

void ScreenFlash::Show(float a) {
    alpha_ = a;
    if (Image* i = image.get()) i->color.a = a;
}

}  // namespace VelkorProject

#pragma once
// A full-screen image that flashes: Flash() brings it to peakAlpha after `delay` seconds and it fades
// back to clear over fadeTime. The red edge of the hurt flash and the Brahmastra's white blow are
// two of them. Timed on unscaled time, so a flash raised just before a pause does not stay frozen
// over the pause screen. The image's own alpha is the one written; its colour is kept. With reduced
// motion (MotionSettings) a flash is counted in flashCount but not shown: the image stays clear.

#include "platform/core/Reflection.h"

namespace velkor {
class Image;
}

namespace VelkorProject {

class ScreenFlash : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ScreenFlash>& t);

    velkor::Ref<velkor::Image> image;  // the Image on this object when empty
    float peakAlpha = 0.8f;
    float fadeTime = 0.5f;  // seconds from peak to clear
    float delay = 0.0f;     // seconds from Flash() to the peak
    int flashCount = 0;     // flashes raised since creation (scripts and tests read it)

    void Flash();
    // The alpha being shown (0 when clear).
    [[nodiscard]] float alpha() const { return alpha_; }

    void Awake() override;
    void Update() override;

   private:
    void Show(float a);
    void Peak();

    float alpha_ = 0.0f;
    float pending_ = -1.0f;  // seconds until a delayed flash peaks; < 0: none
};

}  // namespace VelkorProject

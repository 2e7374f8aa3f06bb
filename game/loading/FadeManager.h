#pragma once
// The full-screen fade. The animator on this object plays "Fade_On" (the cover comes up to hide the
// view) and "Fade_Off" (the cover goes away); every frame the cover's canvas group follows the
// playing state: alpha = the state's progress under Fade_On, 1 - progress under Fade_Off, unchanged
// in any other state. The state lengths in the animator controller set how long a fade takes.

#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class CanvasGroup;
}  // namespace velkor

class FadeManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FadeManager>& t);

    static constexpr const char* kFadeOn = "Fade_On";
    static constexpr const char* kFadeOff = "Fade_Off";

    // The scene's fade, set at creation.
    static inline FadeManager* instance = nullptr;

    velkor::Ref<velkor::Animator> animator;  // found on this object at creation
    velkor::Ref<velkor::CanvasGroup> cover;  // the full-screen group whose alpha the fade drives

    void FadeON();
    void FadeOFF();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

#pragma once
// The eased health or mana bar of the play screen: every frame the slider on this object moves
// towards fillValue by the factor 2 x the frame's duration, and the optional blink object shows
// exactly while the value is at most 25. The slider's range is expected to be 0..100. Within kSnap
// of the target the bar takes the target, so it comes to rest on it.

#include "platform/core/Reflection.h"

namespace velkor {
class Animation;
class GameObject;
class Slider;
}  // namespace velkor

namespace VelkorProject {

class SliderSmoothFill : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SliderSmoothFill>& t);

    static constexpr float kBlinkThreshold = 25.0f;
    static constexpr float kSnap = 0.01f;  // nearer than this to fillValue, the bar takes it

    velkor::Ref<velkor::Slider> slider;  // found on this object at creation
    float fillValue = 100.0f;            // the value the bar eases towards
    velkor::Ref<velkor::GameObject> blink;
    velkor::Ref<velkor::Animation> anim;  // the highlight, found on this object at creation

    // Plays the highlight animation.
    void HighlightHandle();

    void Awake() override;
    void Update() override;
};

}  // namespace VelkorProject

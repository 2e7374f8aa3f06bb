#pragma once
// Turns what happens to the hero into screen feedback on the play screen: the red edge flash
// whenever his health goes down (a hit the shield blocks, or one taken while dead, changes nothing
// and so flashes nothing), and the Brahmastra's white flash whenever his brahmastraEffect starts.
// It watches rather than being called, so the hero's rules stay where they are; what it saw last
// is forgotten while it is off, so a fresh run or a revive does not flash.

#include "platform/core/Reflection.h"

namespace velkor {
class ParticleSystem;
}

namespace VelkorProject {

class HeroBase;
class ScreenFlash;

class HeroFeedback : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<HeroFeedback>& t);

    velkor::Ref<HeroBase> hero;  // HeroBase::instance when empty
    velkor::Ref<ScreenFlash> hurtFlash;
    velkor::Ref<ScreenFlash> brahmastraFlash;

    void OnEnable() override;
    void LateUpdate() override;

   private:
    velkor::Ref<HeroBase> seen_;  // the hero the figures below belong to
    int lastHealth_ = 0;
    bool effectPlaying_ = false;
};

}  // namespace VelkorProject

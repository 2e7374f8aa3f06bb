#pragma once
// What a training target does when its state machine takes a "Hit": the struck state's key-frame
// event "Knock" plays the knock on the target's AudioSource and bursts its splinters, if it has them.
// (AudioSource's own Play cannot be named by the event: the Animator beside it answers "Play" too.)

#include "platform/core/Reflection.h"

namespace velkor {
class AudioSource;
class ParticleSystem;
}  // namespace velkor

namespace VelkorProject {

class TargetReaction : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<TargetReaction>& t);

    velkor::Ref<velkor::AudioSource> knock;     // empty: the AudioSource on this object
    velkor::Ref<velkor::ParticleSystem> burst;  // optional

    void Knock();

    void Awake() override;
};

}  // namespace VelkorProject

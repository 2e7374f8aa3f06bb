#pragma once
// Shows an effect of the boss (the landing dust, the hammer's shock wave): its object is switched on,
// its particles start again from the beginning, and the sound on the same object, if any, plays.

namespace velkor {
class ParticleSystem;
}

namespace VelkorProject {

void PlayEffect(velkor::ParticleSystem* effect);

}  // namespace VelkorProject

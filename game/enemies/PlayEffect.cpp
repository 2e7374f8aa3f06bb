#include "game/enemies/PlayEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void PlayEffect(ParticleSystem* effect) {
    if (!effect) return;
    effect->gameObject()->SetActive(true);
    // A burst already under way is cut short so that every slam shows its own.
    effect->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->Play();
    if (auto* sound = effect->GetComponent<AudioSource>()) sound->Play();
}

}  // namespace VelkorProject

#include "game/player/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace VelkorProject {

using namespace velkor;

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Static("instance", &SoundManager::instance, false)
        .Field("audioSource", &SoundManager::audioSource)
        .Field("buttonClickAudioClip", &SoundManager::buttonClickAudioClip)
        .Field("healAudioClip", &SoundManager::healAudioClip)
        .Field("shieldAudioClip", &SoundManager::shieldAudioClip)
        .Field("brahmastraAudioClip", &SoundManager::brahmastraAudioClip)
        .Method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
        .Method("PlayHealSound", &SoundManager::PlayHealSound)
        .Method("PlayShieldSound", &SoundManager::PlayShieldSound)
        .Method("PlayBrahmastraSound", &SoundManager::PlayBrahmastraSound);
}

void SoundManager::Awake() {
    SingleInstance<SoundManager>::ClaimInstance();
    SingleInstance<ISoundManager>::ClaimInstance();
}

void SoundManager::OnDestroy() {
    SingleInstance<SoundManager>::ReleaseInstance();
    SingleInstance<ISoundManager>::ReleaseInstance();
}

void SoundManager::PlayOnce(AudioClip* clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SoundManager::PlayButtonClickSound() {
    PlayOnce(buttonClickAudioClip);
}
void SoundManager::PlayHealSound() {
    PlayOnce(healAudioClip);
}
void SoundManager::PlayShieldSound() {
    PlayOnce(shieldAudioClip);
}
void SoundManager::PlayBrahmastraSound() {
    PlayOnce(brahmastraAudioClip);
}

}  // namespace VelkorProject

#pragma once
// The scene's shared one-shot sound player: arrows, collectibles, items and buttons play their clip
// once on its audioSource, over whatever is already sounding.

#include "game/common/ISoundManager.h"
#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"

namespace velkor {
class AudioClip;
class AudioSource;
}  // namespace velkor

namespace VelkorProject {

// It serves ISoundManager: the rest of the game plays through ISoundManager::instance, which points
// at the same object as SoundManager::instance.
class SoundManager : public velkor::Component, public ISoundManager, public SingleInstance<SoundManager> {
   public:
    static void Reflect(velkor::TypeBuilder<SoundManager>& t);

    // The scene's sound player, set at creation.
    using SingleInstance<SoundManager>::instance;

    velkor::Ref<velkor::AudioSource> audioSource;
    velkor::AudioClip* buttonClickAudioClip = nullptr;
    velkor::AudioClip* healAudioClip = nullptr;
    velkor::AudioClip* shieldAudioClip = nullptr;
    velkor::AudioClip* brahmastraAudioClip = nullptr;

    // Each plays its clip once on audioSource; a missing source or clip plays nothing.
    void PlayButtonClickSound() override;
    void PlayHealSound() override;
    void PlayShieldSound() override;
    void PlayBrahmastraSound() override;

    // Plays any clip once on the shared source (nothing without a source or clip).
    void PlayOnce(velkor::AudioClip* clip) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject

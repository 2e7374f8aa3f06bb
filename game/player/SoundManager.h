#pragma once
// The scene's shared one-shot sound player: arrows, collectibles, items and buttons play their clip
// once on its audioSource, over whatever is already sounding.

#include "platform/core/Reflection.h"

namespace velkor {
class AudioClip;
class AudioSource;
}  // namespace velkor

namespace VelkorProject {

class SoundManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SoundManager>& t);

    // The scene's sound player, set at creation.
    static inline SoundManager* instance = nullptr;

    velkor::Ref<velkor::AudioSource> audioSource;
    velkor::AudioClip* buttonClickAudioClip = nullptr;
    velkor::AudioClip* healAudioClip = nullptr;
    velkor::AudioClip* shieldAudioClip = nullptr;
    velkor::AudioClip* brahmastraAudioClip = nullptr;

    // Each plays its clip once on audioSource; a missing source or clip plays nothing.
    void PlayButtonClickSound();
    void PlayHealSound();
    void PlayShieldSound();
    void PlayBrahmastraSound();

    // Plays any clip once on the shared source (nothing without a source or clip).
    void PlayOnce(velkor::AudioClip* clip);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject

#pragma once
// The scene's shared one-shot sound player: arrows, collectibles, items, buttons and the fight's
// events play their clip once on its audioSource, over whatever is already sounding.
//
// A scene loaded over another (the chest) may bring its own: the newest serves while it lives, and
// when it goes the one it covered serves again.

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
    velkor::AudioClip* bowDrawAudioClip = nullptr;
    velkor::AudioClip* arrowImpactAudioClip = nullptr;
    velkor::AudioClip* enemyHitAudioClip = nullptr;
    velkor::AudioClip* enemyDeathAudioClip = nullptr;
    velkor::AudioClip* heroHurtAudioClip = nullptr;
    velkor::AudioClip* gameOverAudioClip = nullptr;
    velkor::AudioClip* reviveAudioClip = nullptr;
    velkor::AudioClip* diveAudioClip = nullptr;
    velkor::AudioClip* speedBoostAudioClip = nullptr;

    // Each plays its clip once on audioSource; a missing source or clip plays nothing.
    void PlayButtonClickSound() override;
    void PlayHealSound() override;
    void PlayShieldSound() override;
    void PlayBrahmastraSound() override;
    void PlayBowDrawSound() override;
    void PlayArrowImpactSound() override;
    void PlayEnemyHitSound() override;
    void PlayEnemyDeathSound() override;
    void PlayHeroHurtSound() override;
    void PlayGameOverSound() override;
    void PlayReviveSound() override;
    void PlayDiveSound() override;
    void PlaySpeedBoostSound() override;

    // Plays any clip once on the shared source (nothing without a source or clip).
    void PlayOnce(velkor::AudioClip* clip) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject

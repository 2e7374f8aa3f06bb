#pragma once
// What the rest of the game asks of the scene's one-shot sound player: play a clip once over
// whatever is already sounding. Collectibles, items and arrows reach it through
// ISoundManager::instance and never need to know which component serves it; a scene without one
// plays nothing.

#include "game/common/SingleInstance.h"

namespace velkor {
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class ISoundManager : public SingleInstance<ISoundManager> {
   public:
    virtual ~ISoundManager() = default;

    // Each plays its own clip once; a missing source or clip plays nothing.
    virtual void PlayButtonClickSound() = 0;
    virtual void PlayHealSound() = 0;
    virtual void PlayShieldSound() = 0;
    virtual void PlayBrahmastraSound() = 0;
    // The sounds of the fight, each where it happens: the bow drawn for a shot, an arrow striking
    // something that takes no hits, an enemy hit and an enemy killed, the hero hurt, the hero's death
    // (the game-over sting), his revive, his dive and his speed boost.
    virtual void PlayBowDrawSound() = 0;
    virtual void PlayArrowImpactSound() = 0;
    virtual void PlayEnemyHitSound() = 0;
    virtual void PlayEnemyDeathSound() = 0;
    virtual void PlayHeroHurtSound() = 0;
    virtual void PlayGameOverSound() = 0;
    virtual void PlayReviveSound() = 0;
    virtual void PlayDiveSound() = 0;
    virtual void PlaySpeedBoostSound() = 0;
    // Plays any clip once (nothing for a null clip).
    virtual void PlayOnce(velkor::AudioClip* clip) = 0;

   protected:
    ISoundManager() = default;
    ISoundManager(const ISoundManager&) = default;
    ISoundManager& operator=(const ISoundManager&) = default;
};

}  // namespace VelkorProject

/*
 * Plays the game's one-shot sounds and decides which of several coexisting players serves. Awake
 * appends the object to a file-wide list and claims two instance pointers, one typed as the class
 * and one as its interface; OnDestroy undoes both and, if no instance is left, hands the role to
 * the newest survivor. The two pointers must move together, or callers through the interface would
 * reach a different player from callers through the class. Each named Play method passes its own
 * clip to PlayOnce, the single place that touches the audio source.
 */
#include "game/player/SoundManager.h"

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace VelkorProject {

using namespace velkor;

// Each entry pairs a string with a member, so renaming the C++ member alone leaves the registered
// name as it was.
void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Static("instance", &SoundManager::instance, false)
        .Field("audioSource", &SoundManager::audioSource)
        .Field("buttonClickAudioClip", &SoundManager::buttonClickAudioClip)
        .Field("healAudioClip", &SoundManager::healAudioClip)
        .Field("shieldAudioClip", &SoundManager::shieldAudioClip)
        .Field("brahmastraAudioClip", &SoundManager::brahmastraAudioClip)
        .Field("bowDrawAudioClip", &SoundManager::bowDrawAudioClip)
        .Field("arrowImpactAudioClip", &SoundManager::arrowImpactAudioClip)
        .Field("enemyHitAudioClip", &SoundManager::enemyHitAudioClip)
        .Field("enemyDeathAudioClip", &SoundManager::enemyDeathAudioClip)
        .Field("heroHurtAudioClip", &SoundManager::heroHurtAudioClip)
        .Field("gameOverAudioClip", &SoundManager::gameOverAudioClip)
        .Field("reviveAudioClip", &SoundManager::reviveAudioClip)
        .Field("diveAudioClip", &SoundManager::diveAudioClip)
        .Field("speedBoostAudioClip", &SoundManager::speedBoostAudioClip)
        .Method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
        .Method("PlayHealSound", &SoundManager::PlayHealSound)
        .Method("PlayShieldSound", &SoundManager::PlayShieldSound)
        .Method("PlayBrahmastraSound", &SoundManager::PlayBrahmastraSound)
        .Method("PlayBowDrawSound", &SoundManager::PlayBowDrawSound)
        .Method("PlayArrowImpactSound", &SoundManager::PlayArrowImpactSound)
        .Method("PlayEnemyHitSound", &SoundManager::PlayEnemyHitSound)
        .Method("PlayEnemyDeathSound", &SoundManager::PlayEnemyDeathSound)
        .Method("PlayHeroHurtSound", &SoundManager::PlayHeroHurtSound)
        .Method("PlayGameOverSound", &SoundManager::PlayGameOverSound)
        .Method("PlayReviveSound", &SoundManager::PlayReviveSound)
        .Method("PlayDiveSound", &SoundManager::PlayDiveSound)
        .Method("PlaySpeedBoostSound", &SoundManager::PlaySpeedBoostSound);
}

namespace {
// Every live sound player, oldest first; the newest serves.
std::vector<SoundManager*>& Live() {
    // Being local to the function, the list is built on first use and does not depend on the order
    // in which files initialize their statics. It holds plain pointers and owns nothing, so each
    // player has to take itself out before it dies.
    static std::vector<SoundManager*> live;
    return live;
}
}  // namespace

void SoundManager::Awake() {
    Live().push_back(this);
    SingleInstance<SoundManager>::ClaimInstance();
    SingleInstance<ISoundManager>::ClaimInstance();
}

// With A loaded first and B over it, the list is {A, B}: destroying B leaves {A} and A serves
// again, while destroying A first leaves {B} and B goes on serving.
void SoundManager::OnDestroy() {
    // This must come before the search for a successor, or back() could return the object being
    // destroyed.
    std::erase(Live(), this);
    SingleInstance<SoundManager>::ReleaseInstance();
    SingleInstance<ISoundManager>::ReleaseInstance();
    // The one this covered (a scene loaded over its own) takes over again.
    if (!SoundManager::instance && !Live().empty()) {
        SoundManager* below = Live().back();
        SingleInstance<SoundManager>::instance = below;
        SingleInstance<ISoundManager>::instance = below;
    }
}

// The null checks sit here once for all the named methods, so a scene may leave out any clip it
// does not use.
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
void SoundManager::PlayBowDrawSound() {
    PlayOnce(bowDrawAudioClip);
}
void SoundManager::PlayArrowImpactSound() {
    PlayOnce(arrowImpactAudioClip);
}
void SoundManager::PlayEnemyHitSound() {
    PlayOnce(enemyHitAudioClip);
}
void SoundManager::PlayEnemyDeathSound() {
    PlayOnce(enemyDeathAudioClip);
}
void SoundManager::PlayHeroHurtSound() {
    PlayOnce(heroHurtAudioClip);
}
void SoundManager::PlayGameOverSound() {
    PlayOnce(gameOverAudioClip);
}
void SoundManager::PlayReviveSound() {
    PlayOnce(reviveAudioClip);
}
void SoundManager::PlayDiveSound() {
    PlayOnce(diveAudioClip);
}
void SoundManager::PlaySpeedBoostSound() {
    PlayOnce(speedBoostAudioClip);
}

}  // namespace VelkorProject

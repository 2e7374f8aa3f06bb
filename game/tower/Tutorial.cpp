/*
 * Waits for a hit, then plays the sound and animation and leaves the scene after a delay, with a
 * single flag guarding the sequence so it runs once.
 */
#include "game/tower/Tutorial.h"

#include "game/tower/MainMenu.h"
#include "game/tower/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

void Tutorial::Reflect(TypeBuilder<Tutorial>& t) {
    t.Field("animator", &Tutorial::animator)
        .Field("hand", &Tutorial::hand)
        .Field("audioSource", &Tutorial::audioSource)
        .Field("levelScene", &Tutorial::levelScene)
        .Field("menuScene", &Tutorial::menuScene)
        .Property("wasHit", &Tutorial::wasHit)
        .Property("nextSceneIndex", &Tutorial::nextSceneIndex)
        .Method("hit", &Tutorial::hit);
}

// Holds the animation back until hit enables the animator again.
void Tutorial::Start() {
    if (animator) animator->set_enabled(false);
}

void Tutorial::Update() {
    pointer_.Poll();
    if (pointer_.held() && hand && hand->activeSelf()) hand->SetActive(false);
}

// Falls back to build index 1 when the chosen scene has no build entry. The selected character
// defaults to 0 when none was stored.
int Tutorial::nextSceneIndex() const {
    const bool owned = MainMenu::Owned(PlayerPrefs::GetInt("selectedCharacter", 0));
    const BuildEntry* entry = SceneManager::FindBuildEntry(owned ? levelScene : menuScene);
    return entry ? entry->index : 1;
}

void Tutorial::hit() {
    if (hit_) return;  // the first arrow ends the tutorial; later ones only stick
    hit_ = true;
    if (audioSource) audioSource->Play();
    if (animator) animator->set_enabled(true);
    StartCoroutine(endTutorial());
}

// The destination is worked out after the wait, not at the hit. Without a Manager in the scene it
// is loaded directly.
Routine Tutorial::endTutorial() {
    co_await WaitForSeconds(1.0f);
    if (auto* manager = FindObjectOfType<Manager>())
        manager->loadScene(nextSceneIndex());
    else
        SceneManager::LoadScene(nextSceneIndex());
}

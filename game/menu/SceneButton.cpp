/*
 * Plays the click if a sound manager exists, then hands sceneIndex to the loading screen, even
 * when that scene is already open.
 */
#include "game/menu/SceneButton.h"

#include "game/loading/LoadingSceneManager.h"
#include "game/player/SoundManager.h"

using namespace velkor;

void SceneButton::Reflect(TypeBuilder<SceneButton>& t) {
    t.Field("sceneIndex", &SceneButton::sceneIndex).Method("Open", &SceneButton::Open);
}

void SceneButton::Open() {
    if (VelkorProject::SoundManager::instance) VelkorProject::SoundManager::instance->PlayButtonClickSound();
    LoadingSceneManager::Load(sceneIndex);
}

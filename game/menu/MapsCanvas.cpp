/*
 * Runs the shared map panel: which page it shows, and the way from a map card to the loading
 * screen. Awake keeps one panel alive across scenes, and other menu components reach it through
 * instance. The map buttons end in LoadScene, which closes the panel before deciding whether a
 * load is needed.
 */
#include "game/menu/MapsCanvas.h"

#include "game/loading/LoadingSceneManager.h"
#include "game/menu/MapInfo.h"
#include "game/player/SoundManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"

using namespace velkor;

void MapsCanvas::Reflect(TypeBuilder<MapsCanvas>& t) {
    t.Static("instance", &MapsCanvas::instance, false)
        .Field("masterPanel", &MapsCanvas::masterPanel)
        .Field("MapsPanel", &MapsCanvas::MapsPanel)
        .Field("InfoPanel", &MapsCanvas::InfoPanel)
        .Field("infoImage", &MapsCanvas::infoImage)
        .Method("LoadScene", &MapsCanvas::LoadScene)
        .Method("LoadIntoTheDark", &MapsCanvas::LoadIntoTheDark)
        .Method("LoadMayaMahal", &MapsCanvas::LoadMayaMahal)
        .Method("LoadIndraTower", &MapsCanvas::LoadIndraTower)
        .Method("DisplayMasterPanel", &MapsCanvas::DisplayMasterPanel)
        .Method("DisplayInfoPanel", &MapsCanvas::DisplayInfoPanel)
        .Method("HideInfoPanel", &MapsCanvas::HideInfoPanel);
}

void MapsCanvas::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        // Returns before DontDestroyOnLoad, so the extra copy neither replaces the instance nor
        // outlives its scene.
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void MapsCanvas::OnDestroy() {
    // A removed copy also gets here and must not clear the surviving panel's pointer.
    if (instance == this) instance = nullptr;
}

void MapsCanvas::ClickAndHide() {
    if (VelkorProject::SoundManager::instance) VelkorProject::SoundManager::instance->PlayButtonClickSound();
    if (masterPanel) masterPanel->SetActive(false);
}

void MapsCanvas::LoadScene(int sceneIndex) {
    ClickAndHide();
    const Scene* active = SceneManager::GetActiveScene();
    // Choosing Maya Mahal (3) while scene 3 is active stops here, with the panel already closed.
    // With no active scene the load goes ahead.
    if (active && active->buildIndex == sceneIndex) return;
    LoadingSceneManager::Load(sceneIndex);
}

void MapsCanvas::LoadIntoTheDark() {
    ClickAndHide();
    LoadScene(kIntoTheDark);
}

void MapsCanvas::LoadMayaMahal() {
    ClickAndHide();
    LoadScene(kMayaMahal);
}

void MapsCanvas::LoadIndraTower() {
    ClickAndHide();
    LoadScene(kIndraTower);
}

void MapsCanvas::DisplayMasterPanel(bool status) {
    // Switches the whole panel and leaves the choice between cards and information page as it was.
    if (masterPanel) masterPanel->SetActive(status);
}

void MapsCanvas::DisplayInfoPanel(MapInfo* mapInfo) {
    if (MapsPanel) MapsPanel->SetActive(false);
    if (InfoPanel) InfoPanel->SetActive(true);
    // Without a mapInfo the page still opens, showing the picture it had before.
    if (infoImage && mapInfo) infoImage->sprite = mapInfo->infoSprite;
}

void MapsCanvas::HideInfoPanel() {
    if (MapsPanel) MapsPanel->SetActive(true);
    if (InfoPanel) InfoPanel->SetActive(false);
}

/*
 * Carries a scene change through the loading scene. Load leaves the wanted index in a static,
 * which outlives the scene it was called from, and Start in the loading scene picks it up. From
 * there LoadRoutine drives the load and the bar, while ShowTip works independently: a bad tips
 * file is logged and costs the tip, not the load.
 */
#include "game/loading/LoadingSceneManager.h"

#include <algorithm>

#include "game/loading/TipsData.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace velkor;
using VelkorProject::SavedKeys::FirstRun;

void LoadingSceneManager::Reflect(TypeBuilder<LoadingSceneManager>& t) {
    t.Static("sceneToLoad", &LoadingSceneManager::sceneToLoad)
        .Field("slider", &LoadingSceneManager::slider)
        .Field("tipText", &LoadingSceneManager::tipText)
        .Field("tipsJson", &LoadingSceneManager::tipsJson)
        .Field("tips", &LoadingSceneManager::tips)
        .StaticMethod("Load", &LoadingSceneManager::Load);
}

void LoadingSceneManager::Load(int sceneIndex) {
    // Must be stored before the loading scene opens, because LoadRoutine reads it there.
    sceneToLoad = sceneIndex;
    SceneManager::LoadScene(kSceneName);
}

void LoadingSceneManager::Start() {
    StartCoroutine(LoadRoutine());
    ShowTip();
}

void LoadingSceneManager::ShowTip() {
    const std::string path = TipsData::ResourcePath(kTipsResource);
    std::string error;
    if (!AssetDatabase::ReadText(path, tipsJson, &error)) {
        Debug::LogOnce(LogLevel::Error, AssetDatabase::FileOf(path) + ":1:1: " + error);
        return;
    }
    TipsData data;
    if (!TipsData::Parse(tipsJson, AssetDatabase::FileOf(path), data, &error)) {
        Debug::LogOnce(LogLevel::Error, error);
        return;
    }
    // Parse accepts no empty list, so the random pick below has at least one tip to land on.
    tips = std::move(data.Tips);
    if (tipText)
        tipText->set_text(tips[static_cast<size_t>(Random::Range(0, static_cast<int>(tips.size())))]);
}

float LoadingSceneManager::Bar() const {
    // The slider's value wins over bar_ when there is one, so LoadRoutine continues from what is
    // on screen.
    return slider ? slider->value() : bar_;
}

void LoadingSceneManager::SetBar(float value) {
    bar_ = value;
    if (slider) slider->set_value(value);
}

Routine LoadingSceneManager::LoadRoutine() {
    if (FirstRun.GetString() == "false") {
        // Changing the stored text makes the next pass skip this branch and open the scene it was
        // asked for.
        FirstRun.SetString("true");
        sceneToLoad = kFirstRunIndex;
    }
    co_await WaitForSeconds(0.5f);
    asyncOperation = SceneManager::LoadSceneAsync(sceneToLoad);
    // Set straight after the load starts, or the scene could open before the bar is full.
    asyncOperation->allowSceneActivation = false;
    while (Bar() < 0.9f) {
        if (asyncOperation->isDone && !asyncOperation->error.empty()) {
            // The scene did not build (already logged): the lobby is the way on, unless it is the
            // lobby that failed.
            if (sceneToLoad == kLobbyIndex) co_return;
            sceneToLoad = kLobbyIndex;
            asyncOperation = SceneManager::LoadSceneAsync(sceneToLoad);
            asyncOperation->allowSceneActivation = false;
        }
        const float now = Bar();
        // With progress at 0.35 an empty bar shows 0.1, 0.2, 0.3, then 0.35. The lower bound of 0
        // makes it wait when the lobby's load starts over with less progress.
        const float step = std::clamp(asyncOperation->progress - now, 0.0f, 0.1f);
        SetBar(now + step);
        co_await NextFrame();
    }
    SetBar(0.95f);
    co_await WaitForSeconds(0.1f);
    SetBar(1.0f);
    asyncOperation->allowSceneActivation = true;
}

/*
 * Turns run-state events and button presses into changes of screen, camera rig and time scale.
 * Awake and OnEnable subscribe to GameStateEvents, and OnGameStateChanged picks the screen for
 * each state through DisplayCanvas, which hides all the others first. Work that has to wait, such
 * as the delayed play screen or the hero's shrinking, runs in coroutines that look at the current
 * state again after their wait. Leaving a run goes through a reload of the scene, with the static
 * isRetry telling the next manager whether to start playing at once.
 */
#include "game/ui/UIManager.h"

#include "game/ads/GoogleMobileAdsController.h"
#include "game/common/HeroBase.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace VelkorProject {

using namespace velkor;

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
    t.Static("instance", &UIManager::instance, false)
        .Static("isRetry", &UIManager::isRetry)
        .Field("virtualCameras", &UIManager::virtualCameras)
        .Field("homeCanvas", &UIManager::homeCanvas)
        .Field("pauseCanvas", &UIManager::pauseCanvas)
        .Field("achievementCanvas", &UIManager::achievementCanvas)
        .Field("shopCanvas", &UIManager::shopCanvas)
        .Field("tutorialCanvas", &UIManager::tutorialCanvas)
        .Field("reviveCanvas", &UIManager::reviveCanvas)
        .Field("scoreCanvas", &UIManager::scoreCanvas)
        .Field("gamePlayCanvas", &UIManager::gamePlayCanvas)
        .Field("highScoreText", &UIManager::highScoreText)
        .Field("rudraText", &UIManager::rudraText)
        .Field("relicText", &UIManager::relicText)
        .Field("videoAd", &UIManager::videoAd)
        .Field("gameTimeText", &UIManager::gameTimeText)
        .Field("killsText", &UIManager::killsText)
        .Field("rakshashaText", &UIManager::rakshashaText)
        .Field("runesText", &UIManager::runesText)
        .Method("RefreshRudra", &UIManager::RefreshRudra)
        .Method("RefreshRelic", &UIManager::RefreshRelic)
        .Method("UpdateScoreTable", &UIManager::UpdateScoreTable)
        .Method("ShowBossEntry", &UIManager::ShowBossEntry)
        .Method("EndBossEntry", &UIManager::EndBossEntry)
        .Method("ShowHomeCanvas", &UIManager::ShowHomeCanvas)
        .Method("ShowTutorialCanvas", &UIManager::ShowTutorialCanvas)
        .Method("ShowAchievementCanvas", &UIManager::ShowAchievementCanvas)
        .Method("ShowShopCanvas", &UIManager::ShowShopCanvas)
        .Method("PlayClick", &UIManager::PlayClick)
        .Method("Pause", &UIManager::Pause)
        .Method("Resume", &UIManager::Resume)
        .Method("Go2Home", &UIManager::Go2Home)
        .Method("Retry", &UIManager::Retry)
        .Method("SetHighQuality", &UIManager::SetHighQuality)
        .Method("SetLowQuality", &UIManager::SetLowQuality)
        .Method("ShowRewardAd", &UIManager::ShowRewardAd)
        .Method("DisplayCanvas", &UIManager::DisplayCanvas)
        .StaticMethod("IsRewardedVideoReady", &UIManager::IsRewardedVideoReady);
}

void UIManager::Awake() {
    ClaimInstance();
    scoreToken_ = GameStateEvents::scoreReady.Add(
        [this](const RunScore& s) { UpdateScoreTable(s.playTime, s.kills, s.bossKills, s.runes); }, this);
    bossEntryToken_ = GameStateEvents::bossEntry.Add(
        [this](bool arriving) { arriving ? ShowBossEntry() : EndBossEntry(); }, this);
    SavedKeys::RudraCount.CreateIfAbsent();
    SavedKeys::RelicCount.CreateIfAbsent();
}

void UIManager::OnEnable() {
    stateToken_ = GameStateEvents::changed.Add([this](GameState s) { OnGameStateChanged(s); }, this);
}

void UIManager::OnDisable() {
    // The token from OnEnable is what identifies this subscription; each enable adds a new one, so
    // it must be removed here or state changes would be handled twice.
    GameStateEvents::changed.Remove(stateToken_);
    stateToken_ = 0;
}

void UIManager::OnDestroy() {
    GameStateEvents::scoreReady.Remove(scoreToken_);
    GameStateEvents::bossEntry.Remove(bossEntryToken_);
    scoreToken_ = bossEntryToken_ = 0;
    ReleaseInstance();
}

void UIManager::Start() {
    StartCoroutine(FirstActive());
}

Routine UIManager::FirstActive() {
    HomeDisplay();
    // Nothing in this routine clears isRetry: it stays set through the retried run until Go2Home
    // resets it.
    if (!isRetry) co_return;
    // The home screen is drawn once, then the retried run starts without a press on Play.
    co_await WaitForEndOfFrame();
    PlayClick();
}

void UIManager::FixedUpdate() {
    // The button is polled rather than told, so it follows the controller without an event and
    // disappears once no video is ready.
    if (videoAd) videoAd->SetActive(IsRewardedVideoReady());
}

bool UIManager::IsRewardedVideoReady() {
    return GoogleMobileAdsController::instance && GoogleMobileAdsController::instance->IsRewardedVideoReady();
}

void UIManager::OnGameStateChanged(GameState state) {
    // A state without a case leaves the screens and the camera as they are.
    switch (state) {
        case GameState::Initialized:
            HomeDisplay();
            break;
        case GameState::GameStart:
            PlayDisplay();
            break;
        case GameState::Revive:
            DisplayCanvas({reviveCanvas});
            break;
        case GameState::GameOver:
            DisplayCanvas({scoreCanvas});
            break;
    }
}

void UIManager::HomeDisplay() {
    ActivateCamera(0);
    // The counters are read from the save each time the home view is set up, so they include
    // whatever the last run stored.
    if (highScoreText) highScoreText->set_text(std::to_string(SavedKeys::HighScore.GetInt()));
    RefreshRudra();
    RefreshRelic();
    DisplayCanvas({homeCanvas});
}

void UIManager::PlayDisplay() {
    ActivateCamera(1);
    // The empty list clears the view while the play camera takes over; ShowPlayScreen brings up
    // the play screen two seconds later.
    DisplayCanvas({});
    StartCoroutine(ShowPlayScreen());
}

// With no GameManager there is no state to compare, and the play screen is shown after the wait
// regardless.
Routine UIManager::ShowPlayScreen() {
    co_await WaitForSeconds(2.0f);
    // A death inside the wait has put up the revive or score screen by now; the play screen would
    // hide it and leave the player with no way on.
    if (GameManager::instance && GameManager::instance->get_GameState() != GameState::GameStart) co_return;
    DisplayCanvas({gamePlayCanvas});
}

void UIManager::ActivateCamera(size_t index) {
    // All rigs go off before one goes on, so two are not left active together. An index past the
    // list, or an empty slot, leaves no rig active.
    for (const auto& rig : virtualCameras)
        if (rig) rig->SetActive(false);
    if (index < virtualCameras.size() && virtualCameras[index]) virtualCameras[index]->SetActive(true);
}

// A listed screen that was already showing is switched off and on again. Unassigned entries are
// skipped, so a list holding only an empty reference hides everything.
void UIManager::DisplayCanvas(const std::vector<Ref<GameObject>>& screens) {
    for (const Ref<GameObject>* screen : {&homeCanvas, &pauseCanvas, &achievementCanvas, &shopCanvas,
                                          &tutorialCanvas, &reviveCanvas, &scoreCanvas, &gamePlayCanvas}) {
        if (*screen) (*screen)->SetActive(false);
    }
    for (const auto& screen : screens)
        if (screen) screen->SetActive(true);
}

void UIManager::RefreshRudra() {
    if (rudraText) rudraText->set_text(std::to_string(SavedKeys::RudraCount.GetInt()));
}

void UIManager::RefreshRelic() {
    if (relicText) relicText->set_text(std::to_string(SavedKeys::RelicCount.GetInt()));
}

void UIManager::UpdateScoreTable(const std::string& playTime, const std::string& kills,
                                 const std::string& bossKills, const std::string& runesCount) {
    if (gameTimeText) gameTimeText->set_text(playTime);
    if (killsText) killsText->set_text(kills);
    if (rakshashaText) rakshashaText->set_text(bossKills);
    if (runesText) runesText->set_text(runesCount);
}

void UIManager::ShowBossEntry() {
    ActivateCamera(2);
}

void UIManager::EndBossEntry() {
    ActivateCamera(1);
}

// Unlike HomeDisplay, this swaps the screen only: the camera and the counters stay as they were,
// so code that changes a count must call RefreshRudra or RefreshRelic itself.
void UIManager::ShowHomeCanvas() {
    DisplayCanvas({homeCanvas});
}
void UIManager::ShowTutorialCanvas() {
    DisplayCanvas({tutorialCanvas});
}
void UIManager::ShowAchievementCanvas() {
    DisplayCanvas({achievementCanvas});
}
void UIManager::ShowShopCanvas() {
    DisplayCanvas({shopCanvas});
}

// No screen is switched here; that follows in OnGameStateChanged when the run state becomes
// GameStart.
void UIManager::PlayClick() {
    if (GameManager::instance) GameManager::instance->StartGame();
    StartCoroutine(Environment(1.0f));
}

Routine UIManager::Environment(float waitSeconds) {
    co_await WaitForSeconds(waitSeconds);
    RenderSettings::fog = false;
    // Maps with terrain also push its tree billboards out to 60 units here; none of ours has any.
    for (;;) {
        // Looked up again on every pass, since the hero may be gone after a frame's wait; the
        // routine then simply ends.
        HeroBase* hero = HeroBase::instance;
        if (!hero) co_return;
        Transform* t = hero->transform();
        const Vector3 scale = t->localScale();
        // Only x is tested, and all three axes are then set to exactly 1. From 1.01 a frame of
        // 0.02 s gives 0.99, which the next pass corrects to 1. A hero already at or below 1 is
        // set at once.
        if (!(scale.x > 1.0f)) {
            t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
            co_return;
        }
        t->set_localScale(scale - Vector3{1.0f, 1.0f, 1.0f} * Time::deltaTime);
        co_await NextFrame();
    }
}

void UIManager::Pause() {
    // DisplayCanvas is avoided here because it would switch off the screen underneath, and Resume
    // would have nothing to return to.
    Time::timeScale = 0.0f;
    if (pauseCanvas) pauseCanvas->SetActive(true);
}

void UIManager::Resume() {
    Time::timeScale = 1.0f;
    if (pauseCanvas) pauseCanvas->SetActive(false);
}

void UIManager::Go2Home() {
    isRetry = false;
    // The time scale is static and Pause may have left it at 0, so it is put back before the
    // reload rather than carried into the new scene.
    Time::timeScale = 1.0f;
    ReloadActiveScene();
}

void UIManager::Retry() {
    // Must be set before the reload, because the new scene's manager reads it in FirstActive.
    isRetry = true;
    Time::timeScale = 1.0f;
    ReloadActiveScene();
}

void UIManager::ReloadActiveScene() {
    Scene* scene = SceneManager::GetActiveScene();
    // On this path nothing is loaded, but the callers have already changed isRetry and the time
    // scale.
    if (!scene || scene->buildIndex < 0) {
        Debug::LogOnce(LogLevel::Error, "UIManager: the active scene has no build index to reload");
        return;
    }
    SceneManager::LoadScene(scene->buildIndex);
}

void UIManager::SetHighQuality() {
    const int count = static_cast<int>(QualitySettings::presets().size());
    // Levels are indices into the preset list: with four presets the last is 3.
    QualitySettings::SetQualityLevel(count - 1);
}

void UIManager::SetLowQuality() {
    QualitySettings::SetQualityLevel(0);
}

void UIManager::ShowRewardAd() {
    // The controller hides videoAd and plays a loaded video.
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->UserChoseToWatchAd();
}

}  // namespace VelkorProject

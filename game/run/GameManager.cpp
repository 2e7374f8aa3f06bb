#include "game/run/GameManager.h"

#include <cstdio>
#include <limits>

#include "game/enemies/Enemy.h"
#include "game/progression/AchievementData.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace VelkorProject {

using namespace velkor;

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("_gameState", &GameManager::_gameState)
        .Field("bossEntry", &GameManager::bossEntry)
        .Field("killScoreText", &GameManager::killScoreText)
        .Field("backgroundMusic", &GameManager::backgroundMusic)
        .Field("startTime", &GameManager::startTime)
        .Field("endTime", &GameManager::endTime)
        .Property("_GameState", &GameManager::get_GameState, &GameManager::set_GameState)
        .Property("playTimeText", &GameManager::playTimeText)
        .Static("instance", &GameManager::instance, false)
        .Static("enemyDeathCount", &GameManager::enemyDeathCount)
        .Static("bossDeathCount", &GameManager::bossDeathCount)
        .Static("runeCollectCount", &GameManager::runeCollectCount)
        .Static("gamePlayTime", &GameManager::gamePlayTime)
        .Static("isAlreadyRevived", &GameManager::isAlreadyRevived)
        .StaticMethod("FormatPlayTime", &GameManager::FormatPlayTime)
        .Method("StartGame", &GameManager::StartGame)
        .Method("GameOver", &GameManager::GameOver)
        .Method("ReviveScreen", &GameManager::ReviveScreen)
        .Method("ScoreScreen", &GameManager::ScoreScreen)
        .Method("ReviveClick", &GameManager::ReviveClick)
        .Method("SkipClick", &GameManager::SkipClick)
        .Method("GetNearestEnemy", &GameManager::GetNearestEnemy);
}

void GameManager::set_GameState(GameState value) {
    if (value == _gameState) return;
    _gameState = value;
    onGameStateChanged.Invoke(value);
}

void GameManager::Awake() {
    Application::targetFrameRate = 30;
    instance = this;
    bossEntry = false;
    enemyDeathCount = 0;
    bossDeathCount = 0;
    runeCollectCount = 0;
    gamePlayTime = 0;
    set_GameState(GameState::Initialized);
}

void GameManager::Start() {
    if (killScoreText) killScoreText->set_text(std::to_string(enemyDeathCount));
    if (backgroundMusic) backgroundMusic->SetActive(true);
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::StartGame() {
    startTime = static_cast<float>(Time::time);
    set_GameState(GameState::GameStart);
    StartCoroutine(IntroRoutine());
}

Routine GameManager::IntroRoutine() {
    co_await WaitForSeconds(2.0f);
    // The map's intro cut-scene plays here once maps carry one.
}

void GameManager::GameOver() {
    endTime = static_cast<float>(Time::time);
    gamePlayTime = static_cast<int>(endTime - startTime);
    AchievementData::set_PlayTime(AchievementData::PlayTime() + gamePlayTime);
    // No advert controller serves interstitials yet, so none is ever loaded: the score screen follows.
    const bool interstitialReady = false;
    if (isAlreadyRevived || !interstitialReady) {
        ScoreScreen();
    } else {
        ReviveScreen();
    }
}

void GameManager::ReviveScreen() {
    isAlreadyRevived = true;
    set_GameState(GameState::Revive);
}

void GameManager::ScoreScreen() {
    isAlreadyRevived = false;
    set_GameState(GameState::GameOver);
}

void GameManager::ReviveClick() {
    // Shows the interstitial advert once an advert controller exists; the revive follows its close.
}

void GameManager::SkipClick() { ScoreScreen(); }

Enemy* GameManager::GetNearestEnemy() const {
    Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Enemy* e : FindObjectsOfType<Enemy>()) {
        float d = e->DistanceFromPlayer();
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

std::string GameManager::FormatPlayTime(int seconds) {
    if (seconds < 0) seconds = 0;
    const int days = seconds / 86400;
    const int h = (seconds / 3600) % 24;
    const int m = (seconds / 60) % 60;
    const int s = seconds % 60;
    char buf[48];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%d.%02d:%02d:%02d", days, h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

}  // namespace VelkorProject

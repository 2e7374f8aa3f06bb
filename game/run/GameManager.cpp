/*
 * Drives a run from its start to its score and keeps the field stocked with enemies, bosses,
 * pickups and runes. StartGame stamps the clock, moves the state on, then fills the field and
 * starts the timed routines. A kill reaches UpdateScore, which raises the kill count and frees a
 * place; a later SpawnEnemies call reads both to choose between a boss and refilling. GameOver
 * totals the run, publishes the score and picks the revive or score screen. The state changes
 * through set_GameState, so subscribers hear of each change once.
 */
#include "game/run/GameManager.h"

#include <cstdio>
#include <limits>

#include "game/ads/GoogleMobileAdsController.h"
#include "game/enemies/Enemy.h"
#include "game/progression/AchievementData.h"
#include "game/progression/SavedKeys.h"
#include "game/run/RelicManager.h"
#include "game/traps/IntroScene.h"
#include "game/traps/TrapIntroScene.h"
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
        .Method("GetNearestEnemy", &GameManager::GetNearestEnemy)
        .Field("enemyPrefabs", &GameManager::enemyPrefabs)
        .Field("maxSpawnedEnemy", &GameManager::maxSpawnedEnemy)
        .Field("bossSpawnThreshold", &GameManager::bossSpawnThreshold)
        .Field("boss", &GameManager::boss)
        .Field("bossLevel", &GameManager::bossLevel)
        .Field("bossSpawnPlatform", &GameManager::bossSpawnPlatform)
        .Field("bossGameObject", &GameManager::bossGameObject)
        .Field("pickupPrefabs", &GameManager::pickupPrefabs)
        .Field("Health_Mana_drop_Chance", &GameManager::Health_Mana_drop_Chance)
        .Field("rudraDrop", &GameManager::rudraDrop)
        .Field("runesSpawnParent", &GameManager::runesSpawnParent)
        .Field("runesPrefabs", &GameManager::runesPrefabs)
        .Field("runeSpawnTime", &GameManager::runeSpawnTime)
        .Field("trapActivationThresold", &GameManager::trapActivationThresold)
        .Property("spawnedEnemies", &GameManager::get_spawnedEnemies)
        .Property("runeSpotCount", &GameManager::runeSpotCount)
        .Method("SpawnEnemies", &GameManager::SpawnEnemies)
        .Method("UpdateScore", &GameManager::UpdateScore)
        .Method("SpawnPickup", &GameManager::SpawnPickup)
        .Method("SpawnRudraDrop", &GameManager::SpawnRudraDrop);
}

// Setting the current state again raises nothing. The field is written before the event, so a
// subscriber that reads the state back already sees the new value.
void GameManager::set_GameState(GameState value) {
    if (value == _gameState) return;
    _gameState = value;
    onGameStateChanged.Invoke(value);
}

void GameManager::Awake() {
    Application::targetFrameRate = 30;
    ClaimInstance();
    bossEntry = false;
    enemyDeathCount = 0;
    bossDeathCount = 0;
    runeCollectCount = 0;
    gamePlayTime = 0;
    bossLevel = 0;
    set_GameState(GameState::Initialized);
    // The rune spots are gathered afresh from the parent's direct children; without a parent the
    // list stays empty and RuneRoutine finds nowhere to place a rune.
    runesSpawnPoints.clear();
    if (runesSpawnParent) {
        for (Transform* spot : runesSpawnParent->transform()->children())
            runesSpawnPoints.emplace_back(spot->gameObject());
    }
}

void GameManager::Start() {
    if (killScoreText) killScoreText->set_text(std::to_string(enemyDeathCount));
    if (backgroundMusic) backgroundMusic->SetActive(true);
}

void GameManager::OnDestroy() {
    ReleaseInstance();
}

void GameManager::StartGame() {
    startTime = static_cast<float>(Time::time);
    // The state has to be GameStart before the intro's wait ends, because IntroRoutine checks it
    // then and shows no card in any other state.
    set_GameState(GameState::GameStart);
    StartCoroutine(IntroRoutine());
    SpawnEnemies();
    if (RelicManager::instance) RelicManager::instance->SpawnRelics();
    // The handle is kept because RuneRoutine never ends by itself; ScoreScreen stops it through
    // this list.
    runeRoutines.push_back(StartCoroutine(RuneRoutine()));
}

Routine GameManager::IntroRoutine() {
    co_await WaitForSeconds(2.0f);
    // A hero who fell in the first two seconds is on the revive screen: no title card over it.
    if (_gameState == GameState::GameStart && IntroScene::instance) IntroScene::instance->ShowIntroScene();
}

void GameManager::GameOver() {
    // A hero who falls while the title card holds the screen goes straight to his revive or score
    // screen: the card goes, and the game runs again.
    if (IntroScene::instance) IntroScene::instance->HideIntroScene();
    endTime = static_cast<float>(Time::time);
    // Casting drops the fraction, so 95.8 seconds count as 95. This has to come before the score
    // event, which carries the formatted time.
    gamePlayTime = static_cast<int>(endTime - startTime);
    AchievementData::set_PlayTime(AchievementData::PlayTime() + gamePlayTime);
    GameStateEvents::scoreReady.Invoke(RunScore{FormatPlayTime(gamePlayTime), std::to_string(enemyDeathCount),
                                                std::to_string(bossDeathCount),
                                                std::to_string(runeCollectCount)});
    // The revive offer stands only while the revive advert is loaded; no controller, no offer.
    const bool interstitialReady =
        GoogleMobileAdsController::instance && GoogleMobileAdsController::instance->IsInterstitialAdReady();
    // With the advert loaded, a first death leads to the revive offer and a second one to the
    // score, since ReviveScreen sets the flag. ScoreScreen clears it, so the next run can make the
    // offer again.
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
    // Runes stop appearing only here; during the revive offer the routine keeps running, so a
    // revived hero still gets them.
    for (const RoutineHandle& h : runeRoutines) StopCoroutine(h);
    runeRoutines.clear();
}

void GameManager::ReviveClick() {
    // The revive itself follows the advert's close (GoogleMobileAdsController).
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->ShowInterstitialAd();
}

void GameManager::SkipClick() {
    ScoreScreen();
}

// Compares every enemy found by its own distance from the player. Starting from infinity lets the
// first finite distance win, the strict comparison keeps the earlier of two equals, and the result
// is null when there are no enemies.
Opponent* GameManager::GetNearestEnemy() const {
    Opponent* best = nullptr;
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

// ---------------------------------------------------------------------------------------------
// Spawning and drops

void GameManager::SpawnEnemies() {
    if (bossGameObject) return;  // nothing is spawned while a boss lives
    // With a threshold of 5 a boss is due at 5, 10, 15 kills and so on. The first test keeps a
    // fresh run, where 0 % 5 is also 0, from opening with a boss; the second turns bosses off for
    // a zero threshold and avoids dividing by it.
    if (enemyDeathCount > 0 && bossSpawnThreshold > 0 && enemyDeathCount % bossSpawnThreshold == 0 &&
        bossSpawnPlatform && !boss.empty()) {
        bossEntry = true;
        // The boss takes a place in the same count as ordinary enemies.
        spawnedEnemies += 1;
        GameStateEvents::bossEntry.Invoke(true);
        StartCoroutine(BossRoutine());
        return;
    }
    std::vector<Transform*> points(transform()->children().begin(), transform()->children().end());
    std::vector<GameObject*> templates;
    // Empty prefab slots are left out first, so the random index below cannot land on one.
    for (const auto& e : enemyPrefabs)
        if (e) templates.push_back(e.get());
    if (templates.empty() || points.empty()) return;
    // Tops the field up rather than adding a fixed number: with a maximum of 2 and one enemy
    // counted, a single one is spawned. The count rises inside the loop, which is what ends it.
    while (spawnedEnemies < maxSpawnedEnemy) {
        spawnedEnemies += 1;
        GameObject* templ =
            templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))];
        Transform* point = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
        Instantiate(templ, point->position(), Quaternion::identity());
    }
}

// Timeline from the moment SpawnEnemies starts it: the boss appears after 2 seconds, the play view
// returns after 4, and bossEntry falls after 6, so the flag outlasts the arrival view by 2
// seconds.
Routine GameManager::BossRoutine() {
    co_await WaitForSeconds(2.0f);
    if (!boss.empty() && bossSpawnPlatform) {
        // Clamping keeps the index valid even if the scene sets bossLevel out of range; it relies
        // on the check above, as an empty list would give an upper bound of -1.
        const size_t level = static_cast<size_t>(std::clamp(bossLevel, 0, static_cast<int>(boss.size()) - 1));
        if (GameObject* templ = boss[level].get()) {
            bossGameObject = Instantiate(templ, bossSpawnPlatform->transform()->position(),
                                         templ->transform()->rotation());
        }
        // The level stops at the last entry: three bosses appear as 0, 1, 2 and then 2 again.
        if (bossLevel < static_cast<int>(boss.size()) - 1) bossLevel += 1;
    }
    co_await WaitForSeconds(2.0f);
    GameStateEvents::bossEntry.Invoke(false);
    co_await WaitForSeconds(2.0f);
    bossEntry = false;
}

void GameManager::UpdateScore() {
    // Raised first, because the high score, the label, the trap banner and the limit below all
    // work from the new count.
    enemyDeathCount += 1;
    if (SavedKeys::HighScore.GetInt() < enemyDeathCount) SavedKeys::HighScore.SetInt(enemyDeathCount);
    AchievementData::set_KillCount(AchievementData::KillCount() + 1);
    AchievementData::set_HighestKillCount(enemyDeathCount);
    spawnedEnemies -= 1;
    if (killScoreText) killScoreText->set_text(std::to_string(enemyDeathCount));
    // The threshold is a float, so only a whole number can match the count; 5.5 would never show
    // the banner. Equality, not "at least", keeps it from showing again on later kills.
    if (trapActivationThresold == static_cast<float>(enemyDeathCount) && TrapIntroScene::instance)
        TrapIntroScene::instance->ShowIntroScene(TrapIntroScene::kBannerText);
    // The limit grows by one at every 25th kill: from 2 it becomes 3 at 25 and 4 at 50.
    if (enemyDeathCount % 25 == 0) maxSpawnedEnemy += 1;
}

// Each filled slot is equally likely. The drop chance is not rolled here, so a call places a
// pickup whenever there is a prefab.
void GameManager::SpawnPickup(Vector3 pos) {
    std::vector<GameObject*> templates;
    for (const auto& p : pickupPrefabs)
        if (p) templates.push_back(p.get());
    if (templates.empty()) return;
    Instantiate(templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))], pos,
                Quaternion::identity());
}

void GameManager::SpawnRudraDrop(Vector3 pos, int /*value*/, float life) {
    if (!rudraDrop) return;
    GameObject* drop = Instantiate(rudraDrop.get(), pos, Quaternion::identity());
    Destroy(drop, life);
}

Routine GameManager::RuneRoutine() {
    for (;;) {
        // Waiting at the top means the first rune comes one full interval after the start, and
        // that the continue below still pauses before the next pass instead of spinning.
        co_await WaitForSeconds(runeSpawnTime);
        Shuffle(runesSpawnPoints);
        if (!runesPrefabs) continue;
        for (const auto& spot : runesSpawnPoints) {
            // A rune is created as a child of its spot, so a spot with a child is taken. The first
            // free one in shuffled order gets the rune, at most one per interval; if all are
            // taken, the pass places nothing.
            if (!spot || spot->transform()->childCount() > 0) continue;
            Instantiate(runesPrefabs.get(), spot->transform(), false);
            break;
        }
    }
}

// Negative input counts as zero. For example, 3725 gives "01:02:05", and 90061 gives "1.01:01:01",
// the hours wrapping at 24 once days are shown.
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

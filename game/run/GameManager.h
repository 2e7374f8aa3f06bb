#pragma once
// The controller of a main-mode run: the run state and its static event, the run counters that
// survive a scene reload, play time, the revive-or-score decision at the hero's death, starting and
// restarting runs, the nearest-enemy question of the attack modes, and the frame rate. What the
// screens show of the run reaches them through GameStateEvents (game/run/GameState.h).

#include <string>
#include <vector>

#include "game/common/SingleInstance.h"
#include "game/run/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class Opponent;

class GameManager : public velkor::Component, public SingleInstance<GameManager> {
   public:
    static void Reflect(velkor::TypeBuilder<GameManager>& t);

    // The scene's controller, set at creation.
    using SingleInstance<GameManager>::instance;
    // Raised with the new state on every change of _GameState, in subscription order (the run's
    // shared GameStateEvents::changed under its old name).
    static inline velkor::Event<GameState>& onGameStateChanged = GameStateEvents::changed;

    // Run counters: they belong to the class and survive a reload until a new controller is created.
    static inline int enemyDeathCount = 0;
    static inline int bossDeathCount = 0;
    static inline int runeCollectCount = 0;
    static inline int gamePlayTime = 0;  // whole seconds of the run up to the last death
    // True once the revive offer was shown in this run; not reset at creation.
    static inline bool isAlreadyRevived = false;

    // Scene fields: run control.
    GameState _gameState = GameState::Initialized;
    bool bossEntry = false;
    velkor::Ref<velkor::Text> killScoreText;
    velkor::Ref<velkor::GameObject> backgroundMusic;
    float startTime = 0.0f;
    float endTime = 0.0f;

    // Scene fields: spawning and drops.
    std::vector<velkor::Ref<velkor::GameObject>> enemyPrefabs;
    int maxSpawnedEnemy = 2;
    int bossSpawnThreshold = 5;
    std::vector<velkor::Ref<velkor::GameObject>> boss;
    int bossLevel = 0;
    velkor::Ref<velkor::GameObject> bossSpawnPlatform;
    velkor::Ref<velkor::GameObject> bossGameObject;
    std::vector<velkor::Ref<velkor::GameObject>> pickupPrefabs;
    float Health_Mana_drop_Chance = 0.3f;
    velkor::Ref<velkor::GameObject> rudraDrop;
    velkor::Ref<velkor::GameObject> runesSpawnParent;
    velkor::Ref<velkor::GameObject> runesPrefabs;
    float runeSpawnTime = 60.0f;
    float trapActivationThresold = 5.0f;

    [[nodiscard]] GameState get_GameState() const { return _gameState; }
    void set_GameState(GameState value);

    void StartGame();
    void GameOver();
    void ReviveScreen();
    void ScoreScreen();
    void ReviveClick();
    void SkipClick();
    [[nodiscard]] Opponent* GetNearestEnemy() const;

    // Spawning and kill accounting.
    void SpawnEnemies();
    void UpdateScore();
    void SpawnPickup(velkor::Vector3 pos);
    void SpawnRudraDrop(velkor::Vector3 pos, int value, float life);
    [[nodiscard]] int get_spawnedEnemies() const { return spawnedEnemies; }
    [[nodiscard]] int runeSpotCount() const { return static_cast<int>(runesSpawnPoints.size()); }

    // The shuffle used for rune and relic spots: for i from 0 to n-1, swap i with a uniform j in [i, n-1].
    template <typename T>
    static void Shuffle(std::vector<T>& items);

    // The play time as the score table shows it: "hh:mm:ss", prefixed by "d." from a day on.
    [[nodiscard]] static std::string FormatPlayTime(int seconds);
    [[nodiscard]] std::string playTimeText() const { return FormatPlayTime(gamePlayTime); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

   private:
    velkor::Routine IntroRoutine();
    velkor::Routine BossRoutine();
    velkor::Routine RuneRoutine();

    int spawnedEnemies = 0;
    std::vector<velkor::Ref<velkor::GameObject>> runesSpawnPoints;
    std::vector<velkor::RoutineHandle> runeRoutines;
};

template <typename T>
void GameManager::Shuffle(std::vector<T>& items) {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        const int j = velkor::Random::Range(i, n);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

}  // namespace VelkorProject

#pragma once
// The controller of a main-mode run: the run state and its static event, the run counters that
// survive a scene reload, play time, the revive-or-score decision at the hero's death, starting and
// restarting runs, the nearest-enemy question of the attack modes, and the frame rate.

#include <string>

#include "game/run/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class Enemy;

class GameManager : public velkor::Component {
public:
    static void Reflect(velkor::TypeBuilder<GameManager>& t);

    // The scene's controller, set at creation.
    static inline GameManager* instance = nullptr;
    // Raised with the new state on every change of _GameState, in subscription order.
    static inline velkor::Event<GameState> onGameStateChanged;

    // Run counters: they belong to the class and survive a reload until a new controller is created.
    static inline int enemyDeathCount = 0;
    static inline int bossDeathCount = 0;
    static inline int runeCollectCount = 0;
    static inline int gamePlayTime = 0;  // whole seconds of the run up to the last death
    // True once the revive offer was shown in this run; not reset at creation.
    static inline bool isAlreadyRevived = false;

    // Scene fields.
    GameState _gameState = GameState::Initialized;
    bool bossEntry = false;
    velkor::Ref<velkor::Text> killScoreText;
    velkor::Ref<velkor::GameObject> backgroundMusic;
    float startTime = 0.0f;
    float endTime = 0.0f;

    [[nodiscard]] GameState get_GameState() const { return _gameState; }
    void set_GameState(GameState value);

    void StartGame();
    void GameOver();
    void ReviveScreen();
    void ScoreScreen();
    void ReviveClick();
    void SkipClick();
    [[nodiscard]] Enemy* GetNearestEnemy() const;

    // The play time as the score table shows it: "hh:mm:ss", prefixed by "d." from a day on.
    [[nodiscard]] static std::string FormatPlayTime(int seconds);
    [[nodiscard]] std::string playTimeText() const { return FormatPlayTime(gamePlayTime); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    velkor::Routine IntroRoutine();
};

}  // namespace VelkorProject

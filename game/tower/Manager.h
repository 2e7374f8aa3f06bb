#pragma once
// The controller of one tower level (and of the tower tutorial scene). It places the chosen archer on
// the tower, builds one button per special arrow the archer may use and recharges them, counts kills
// and coins, runs the kill camera after some head-shot kills, ends the level (the tower's collapse and
// the defeat panel, or the victory panel and the next level unlocked), and handles pause, home, retry
// and next, loading scenes behind the screen transition.
//
// The level is won when the Spawner has sent every entry of its spawn list at least once and no enemy
// is left alive (checkEnemies, after every death); it is lost when an enemy reaches the tower.
//
// Game time scale: 1 while playing; 0 while paused and once an end panel has faded in (until a button
// loads a scene); killCamTimescale while the kill camera runs. Coins reach "Coins" only once the end
// panel is fully faded in, so leaving before that banks nothing.

#include <string>
#include <vector>

#include "game/tower/TowerPointer.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
class CanvasGroup;
class Text;
class Transform;
}  // namespace velkor

class MainGameData;
class Spawner;

class Manager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Manager>& t);

    // Set in the scene.
    MainGameData* data = nullptr;
    velkor::Ref<velkor::GameObject> tower;
    velkor::Ref<velkor::GameObject> towerFractured;  // template put in the tower's place on defeat
    std::string pauseImage;                          // pause button icon while running
    std::string resumeImage;                         // and while paused
    velkor::Ref<velkor::GameObject> defeatPanel;
    velkor::Ref<velkor::GameObject> victoryPanel;
    velkor::Ref<velkor::GameObject> button;  // template of a special-arrow button
    bool tutorial = false;
    int nextLevelButtonIndex = 1;  // the menu level button a victory unlocks ("Level" + index)
    std::string nextScene;         // build name of the level `next` opens; empty: the last, next goes home

    // Found when first active.
    velkor::Ref<velkor::CanvasGroup> defeatPanelGroup;
    velkor::Ref<velkor::CanvasGroup> victoryPanelGroup;
    velkor::Ref<velkor::CanvasGroup> panelToFade;
    velkor::Ref<velkor::GameObject> loadingText;
    velkor::Ref<velkor::Animator> transitionController;
    velkor::Ref<velkor::GameObject> pausePanel;
    velkor::Ref<velkor::GameObject> pauseButton;
    velkor::Ref<velkor::GameObject> skipText;
    velkor::Ref<velkor::GameObject> coinsText;
    velkor::Ref<velkor::Transform> characterPosition;
    velkor::Ref<velkor::GameObject> playerArcher;
    velkor::Vector3 camStartPos;
    velkor::Vector3 camStartRot;
    velkor::Ref<velkor::Text> spawnedLabel;
    velkor::Vector3 scale{1, 1, 1};

    // Level state.
    int selectedArrow = -1;  // index in data->specialArrows, or -1 for the normal arrow
    bool gameEnded = false;
    int coins = 0;
    int enemyDeathCount = 0;
    bool fade = false;
    bool skipKillCam = false;
    std::vector<float> buttonsTime;  // recharge timer of each special arrow, by its index

    // Ends the level once (the second call does nothing): defeat collapses the tower and fades the
    // defeat panel in after fadeDelay; victory fades the victory panel in at once and unlocks the
    // next level button.
    void endGame(bool victory);
    // Every entry of the spawn list has had an enemy die (true for an empty list).
    [[nodiscard]] bool allEnemiesKilled() const;
    // After every death: ends the level in victory when the spawn list has been sent in full and no
    // enemy is alive.
    void checkEnemies();
    void pauseGame();
    void home();
    void retry();
    void next();
    // The kill camera on a head-shot arrow; skipped unless the time scale is exactly 1.
    void zoomCamera(velkor::GameObject* arrow);
    void changeArrow(int arrowIndex);
    void resetButtonOutline();
    void InitializePlayerCharacter();
    void InitializeSpecialArrows();
    void updateSpecialArrows();
    void loadScene(int sceneIndex);

    [[nodiscard]] bool killCamRunning() const { return killCamRunning_; }

    void Start() override;
    void Update() override;

   private:
    velkor::Routine EndGameRoutine(bool victory);
    velkor::Routine KillCamRoutine(velkor::GameObject* arrow);
    velkor::Routine LoadSceneRoutine(int sceneIndex);
    [[nodiscard]] Spawner* spawner() const;
    [[nodiscard]] static int CurrentBuildIndex();

    TowerPointer pointer_;
    bool killCamRunning_ = false;
    bool loading_ = false;
    bool panelShown_ = false;  // an end panel has fully faded in
};

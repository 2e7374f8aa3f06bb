#pragma once
// The screens of a main-mode scene: home, tutorial, achievements, shop, pause, play, revive and
// score. The manager follows the run through GameStateEvents: every change of the run state shows
// the matching screen, a boss's arrival switches between the three camera rigs (0 home, 1 play,
// 2 boss arrival), the death fills the game-over score table. It keeps the home-screen counters and
// holds the operations the screens' buttons call.
//
// It listens to the state while enabled, as screens do, and to the score and the boss's arrival
// for as long as it is the scene's manager (from creation to destruction).
//
// A scene reload starts every new run. isRetry is the one thing that survives it: while it is set,
// a freshly created manager shows the home screen for one frame and then starts the run itself.

#include <string>
#include <vector>

#include "game/common/SingleInstance.h"
#include "game/run/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class UIManager : public velkor::Component, public SingleInstance<UIManager> {
   public:
    static void Reflect(velkor::TypeBuilder<UIManager>& t);

    // The scene's manager, set at creation.
    using SingleInstance<UIManager>::instance;
    // Set by Retry, cleared by Go2Home; read by the manager of the reloaded scene.
    static inline bool isRetry = false;

    // Camera rigs, exactly one active: 0 home view, 1 play view, 2 boss-entry view.
    std::vector<velkor::Ref<velkor::GameObject>> virtualCameras;

    velkor::Ref<velkor::GameObject> homeCanvas;
    velkor::Ref<velkor::GameObject> pauseCanvas;
    velkor::Ref<velkor::GameObject> achievementCanvas;
    velkor::Ref<velkor::GameObject> shopCanvas;
    velkor::Ref<velkor::GameObject> tutorialCanvas;
    velkor::Ref<velkor::GameObject> reviveCanvas;
    velkor::Ref<velkor::GameObject> scoreCanvas;
    velkor::Ref<velkor::GameObject> gamePlayCanvas;

    // Home-screen counters.
    velkor::Ref<velkor::Text> highScoreText;
    velkor::Ref<velkor::Text> rudraText;
    velkor::Ref<velkor::Text> relicText;
    // The rewarded-video button, shown exactly while a video is ready.
    velkor::Ref<velkor::GameObject> videoAd;

    // Score table of the game-over screen.
    velkor::Ref<velkor::Text> gameTimeText;
    velkor::Ref<velkor::Text> killsText;
    velkor::Ref<velkor::Text> rakshashaText;
    velkor::Ref<velkor::Text> runesText;

    void RefreshRudra();
    void RefreshRelic();
    void UpdateScoreTable(const std::string& playTime, const std::string& kills, const std::string& bossKills,
                          const std::string& runesCount);
    // Rig 2 only / rig 1 only.
    void ShowBossEntry();
    void EndBossEntry();

    void ShowHomeCanvas();
    void ShowTutorialCanvas();
    void ShowAchievementCanvas();
    void ShowShopCanvas();

    // Starts the run, then after one second of game time clears the fog and shrinks the hero back
    // from his home-view size at one unit per second.
    void PlayClick();
    // Time scale 0 with the pause screen over whatever shows / time scale 1 and the pause screen gone.
    void Pause();
    void Resume();
    // Both reload the active scene at time scale 1; Retry makes the reloaded scene start its run.
    void Go2Home();
    void Retry();
    // The last quality preset / preset 0; not saved.
    void SetHighQuality();
    void SetLowQuality();
    // Asks the advert controller for the rewarded video.
    void ShowRewardAd();

    // Hides all eight screens, then shows the listed ones in list order; an empty list hides all.
    void DisplayCanvas(const std::vector<velkor::Ref<velkor::GameObject>>& screens);

    // Whether the advert controller has a rewarded video loaded; false with no controller.
    [[nodiscard]] static bool IsRewardedVideoReady();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    void OnGameStateChanged(GameState state);
    void HomeDisplay();
    void PlayDisplay();
    void ActivateCamera(size_t index);
    velkor::Routine FirstActive();
    velkor::Routine ShowPlayScreen();
    velkor::Routine Environment(float waitSeconds);
    void ReloadActiveScene();

    velkor::Event<GameState>::Token stateToken_ = 0;
    velkor::Event<const RunScore&>::Token scoreToken_ = 0;
    velkor::Event<bool>::Token bossEntryToken_ = 0;
};

}  // namespace VelkorProject

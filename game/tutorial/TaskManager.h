#pragma once
// The task panel of the play screen. It walks the task entries (Achievement rows, in hierarchy order
// under taskListView) and shows the first one not yet achieved as the current task, by the text of
// the entry's "Achievement_Title" child. The panel slides in (animator bool "Open") when a run is on
// and closes 7 s later; when the current task is fulfilled it slides in, shows completeMsg after
// 1.25 s, and 2 s later closes, and a second after that opens on the next unearned task.
//
// Every choice of the current task (the first-active step, each opening) starts a completion watch
// of its own that tests the current task once a frame, so the same task chosen again is watched
// again; each watch runs its completion sequence once, in the frame the task is fulfilled. With
// every task earned the current task stays the one chosen last (the panel reopens on it, with no
// watch), or stays empty if none was ever chosen (the panel then never opens).
//
// The run is followed through GameStateEvents while the panel is enabled: GameStart opens it,
// GameOver closes it. The panel lives on the play screen, which appears two seconds after the run
// starts and goes at the revive and score screens; so it also opens when it comes into view during
// a run, and closes when the screen goes, which is the start and end of the run as the player sees
// them.

#include <vector>

#include "game/run/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace velkor {
class Animator;
class Button;
class Text;
}  // namespace velkor

namespace VelkorProject {

class Achievement;

class TaskManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<TaskManager>& t);

    static constexpr float kOpenSeconds = 7.0f;     // the panel closes this long after it opens
    static constexpr float kMessageDelay = 1.25f;   // fulfilled: open, then the message after this
    static constexpr float kMessageSeconds = 2.0f;  // the message holds this long before moving on
    static constexpr float kNextTaskDelay = 1.0f;   // closed this long between two tasks
    static constexpr const char* kTitleChild = "Achievement_Title";

    velkor::Ref<velkor::Animator> animator;        // bool "Open"
    velkor::Ref<velkor::GameObject> taskListView;  // holds the task entries
    velkor::Ref<velkor::Text> taskText;
    velkor::Ref<velkor::Button> taskButton;  // opens the panel on demand
    velkor::Ref<velkor::GameObject> completeMsg;
    std::vector<velkor::Ref<Achievement>> achievements;  // collected when first active
    velkor::Ref<Achievement> currentTask;                // empty until the first choice

    void OpenTask();
    void CloseTask();
    void SetCurrentTask();
    void NextTask();

    // Completion watches still running (each ends after its one completion sequence).
    [[nodiscard]] int activeWatches() const { return watches_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    void OnGameStateChanged(GameState state);
    velkor::Routine CompletionWatch();
    velkor::Routine NextTaskRoutine();

    velkor::Event<GameState>::Token stateToken_ = 0;
    bool started_ = false;
    int watches_ = 0;
};

}  // namespace VelkorProject

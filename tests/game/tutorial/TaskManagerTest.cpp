/*
 * Drives a task panel frame by frame without a display and checks what a player would see: whether
 * it is open, which task it names, and when the completion message shows. SetUp builds the run
 * controller, the panel and an empty task list; a test then adds its goals with Tasks() before
 * stepping the first frame, since that frame picks the current task. From there the kill count,
 * the run state and clicks on the tab are the inputs, and the small readers at the end of the
 * fixture report the outcome. Timings are checked from both sides, just before and just after the
 * expected moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "game/tutorial/PanelSlide.h"
#include "game/tutorial/TaskManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// A task panel as the play screen holds it (the shipped slide animation, a tab button, the
// completion message) over kill-count tasks of the given goals, beside a run controller.
class TaskPanel : public ::testing::Test {
   protected:
    static constexpr int kFps = 30;

    void SetUp() override {
        state.Set(Application::isDevelopmentBuild, false);
        // The root is process-wide and has to be absolute before the animator controller is loaded
        // below, so the tests don't depend on the working directory. The exit hook puts the
        // relative root back for later tests.
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        state.AtExit([] { AssetDatabase::SetRoot("assets"); });
        RegisterGameTypes();
        RegisterAnimTypes();
        state.Keep(GameManager::enemyDeathCount);
        state.Keep(GameManager::bossDeathCount);
        state.Keep(GameManager::runeCollectCount);
        state.Keep(GameManager::gamePlayTime);
        state.Keep(GameManager::isAlreadyRevived);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Set after the controller exists, because creating it writes the frame rate too;
        // Seconds() is only right while both use kFps.
        Application::targetFrameRate = kFps;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        panel = GameObject::Create("TaskPanel");
        panel->transform()->SetParent(canvas->transform(), false);
        auto* rect = panel->AddComponent<RectTransform>();
        // Anchor and pivot share the top centre, so anchoredPosition.y is the offset of the
        // panel's top edge from the canvas's: -24 is 24 units below it.
        rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{0.5f, 1.0f};
        rect->anchoredPosition = Vector2{0.0f, -24.0f};
        animator = panel->AddComponent<Animator>();
        animator->controller = AnimatorControllerAsset::Load("animators/task_panel");
        panel->AddComponent<PanelSlide>();
        tasks = panel->AddComponent<TaskManager>();
        tasks->animator = animator;
        tasks->taskText = Child("TaskText")->AddComponent<Text>();
        tasks->completeMsg = Child("CompleteMsg");
        tasks->completeMsg->SetActive(false);
        GameObject* tab = Child("TaskButton");
        // It hangs below the panel, so it stays on screen while the panel is away.
        auto* tabRect = tab->AddComponent<RectTransform>();
        tabRect->anchorMin = tabRect->anchorMax = Vector2{0.5f, 0.0f};
        tabRect->pivot = Vector2{0.5f, 1.0f};
        tabRect->anchoredPosition = Vector2{0.0f, -6.0f};
        tabRect->sizeDelta = Vector2{200.0f, 60.0f};
        tab->AddComponent<Image>();
        tasks->taskButton = tab->AddComponent<Button>();
        list = Child("TaskList");
        list->SetActive(false);
        tasks->taskListView = list;
    }

    GameObject* Child(const char* name) const {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(panel->transform(), false);
        return go;
    }

    // One hidden entry per goal: "Kill N", counted over all runs.
    void Tasks(const std::vector<int>& goals) {
        for (int goal : goals) {
            GameObject* entry = GameObject::Create("Task" + std::to_string(goal));
            // The entry itself stays active; it is hidden only through its inactive parent list.
            entry->transform()->SetParent(list->transform(), false);
            auto* a = entry->AddComponent<Achievement>();
            a->killCount = true;
            a->neededCount = goal;
            GameObject* title = GameObject::Create(TaskManager::kTitleChild);
            title->transform()->SetParent(entry->transform(), false);
            title->AddComponent<Text>()->set_text("Kill " + std::to_string(goal));
        }
    }

    void Seconds(float s) {
        // Rounded rather than cut off, because a product such as 5.8 * 30 may land just under 174
        // in floating point and lose a frame.
        const int frames = static_cast<int>(std::lround(s * kFps));
        for (int i = 0; i < frames; ++i) rt.StepHeadless();
    }
    void Press() {
        // A real click at the tab's centre, so the tab must be on screen even with the panel
        // closed. A failed assertion leaves only this helper; the test goes on.
        ASSERT_TRUE(EventSystem::Current().ClickCentre(tasks->taskButton->gameObject()));
        rt.StepHeadless();
    }
    // This is the animator's parameter, which flips before the slide has moved anything; PanelY()
    // tells where the panel really is.
    [[nodiscard]] bool Open() const { return animator->GetBool("Open"); }
    [[nodiscard]] std::string Shown() const { return tasks->taskText->text(); }
    [[nodiscard]] bool Message() const { return tasks->completeMsg->activeSelf(); }
    [[nodiscard]] float PanelY() const { return panel->GetComponent<RectTransform>()->anchoredPosition.y; }

    // Declared before the runtime, so it is destroyed after it and outlasts whatever the runtime's
    // teardown touches.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    GameManager* manager = nullptr;
    GameObject* panel = nullptr;
    GameObject* list = nullptr;
    Animator* animator = nullptr;
    TaskManager* tasks = nullptr;
};

TEST_F(TaskPanel, ARunOpensThePanelOnTheFirstUnearnedTaskAndItSlidesAwaySevenSecondsLater) {
    Tasks({2, 5});
    // Three kills already meet the goal of 2 before the first frame, so that task is passed over
    // without a message.
    AchievementData::set_KillCount(3);
    rt.StepHeadless();
    EXPECT_EQ(Shown(), "Kill 5");
    EXPECT_FALSE(Open());
    // Closed, it waits above the top edge; open, it sits at its place.
    EXPECT_FLOAT_EQ(PanelY(), -24.0f + 150.0f);

    manager->StartGame();
    rt.StepHeadless();
    EXPECT_TRUE(Open());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(PanelY(), -24.0f);
    // 1.0 + 5.8 s is 204 frames after opening, short of the 210 that make seven seconds; the next
    // 0.4 s reaches 216.
    Seconds(5.8f);
    EXPECT_TRUE(Open());
    Seconds(0.4f);
    EXPECT_FALSE(Open());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(PanelY(), -24.0f + 150.0f);

    // The tab opens it on demand; the end of the run closes it at once.
    Press();
    EXPECT_TRUE(Open());
    manager->ScoreScreen();
    // No frame is stepped in between, so the close has to happen inside ScoreScreen().
    EXPECT_FALSE(Open());
}

TEST_F(TaskPanel, ATaskFulfilledWhileClosedOpensThePanelShowsTheMessageAndMovesOn) {
    Tasks({2, 5});
    rt.StepHeadless();
    ASSERT_EQ(tasks->currentTask->gameObject()->name(), "Task2");
    ASSERT_FALSE(Open());

    // Reaching the goal exactly is enough.
    AchievementData::set_KillCount(2);
    rt.StepHeadless();
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Message());
    // The message comes between 36 and 39 frames after the opening frame, which leaves time for
    // the slide to finish first.
    Seconds(1.2f);
    EXPECT_FALSE(Message());
    Seconds(0.1f);
    EXPECT_TRUE(Message());
    EXPECT_EQ(Shown(), "Kill 2");
    // Two seconds of the message, then closed for a second, then open on the next task.
    Seconds(2.0f);
    EXPECT_FALSE(Open());
    Seconds(1.0f);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Message());
    EXPECT_EQ(Shown(), "Kill 5");
    EXPECT_EQ(tasks->currentTask->gameObject()->name(), "Task5");
    // The finished task's watch is gone; only the one on the new task remains.
    EXPECT_EQ(tasks->activeWatches(), 1);
}

TEST_F(TaskPanel, WithEveryTaskEarnedFromTheStartThePanelNeverOpens) {
    Tasks({2, 5});
    AchievementData::set_KillCount(9);
    rt.StepHeadless();
    EXPECT_EQ(tasks->currentTask.get(), nullptr);
    manager->StartGame();
    rt.StepHeadless();
    // The click itself must land, yet it opens nothing, as there is no current task to show.
    Press();
    Seconds(1.0f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(tasks->activeWatches(), 0);
    EXPECT_FLOAT_EQ(PanelY(), -24.0f + 150.0f);
}

TEST_F(TaskPanel, AfterTheLastTaskThePanelReopensOnItWithNothingLeftToWatch) {
    Tasks({2});
    rt.StepHeadless();
    AchievementData::set_KillCount(2);
    // Covers the whole sequence: about 1.3 s to the message, 2 s of it and 1 s closed make some
    // 4.3 s, so the panel has just reopened.
    Seconds(4.5f);
    // The next-task step found nothing unearned: the last task stays, shown again, unwatched.
    EXPECT_TRUE(Open());
    EXPECT_EQ(Shown(), "Kill 2");
    EXPECT_FALSE(Message());
    EXPECT_EQ(tasks->activeWatches(), 0);
    // Counted from the reopening, this passes the seven seconds an open panel stays.
    Seconds(7.5f);
    EXPECT_FALSE(Open());
    Press();
    EXPECT_TRUE(Open());
    EXPECT_EQ(tasks->activeWatches(), 0);
}

TEST_F(TaskPanel, EveryChoiceOfTheSameTaskWatchesItAgainAndAllOfThemEndAtItsCompletion) {
    Tasks({2, 5});
    rt.StepHeadless();
    EXPECT_EQ(tasks->activeWatches(), 1);
    manager->StartGame();
    rt.StepHeadless();
    Press();
    // One watch from the first frame, one from the start of the run and one from the tab, all on
    // the goal of 2.
    EXPECT_EQ(tasks->activeWatches(), 3);
    AchievementData::set_KillCount(2);
    rt.StepHeadless();
    // Zero rather than one, because the next task is chosen only after the message and the closed
    // second, not in this frame.
    EXPECT_EQ(tasks->activeWatches(), 0);
    EXPECT_TRUE(Open());
}

}  // namespace

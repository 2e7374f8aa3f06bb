#include "game/tutorial/TaskManager.h"

#include "game/progression/Achievement.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void TaskManager::Reflect(TypeBuilder<TaskManager>& t) {
    t.Field("animator", &TaskManager::animator)
        .Field("taskListView", &TaskManager::taskListView)
        .Field("taskText", &TaskManager::taskText)
        .Field("taskButton", &TaskManager::taskButton)
        .Field("completeMsg", &TaskManager::completeMsg)
        .Field("achievements", &TaskManager::achievements)
        .Field("currentTask", &TaskManager::currentTask)
        .Property("activeWatches", &TaskManager::activeWatches)
        .Method("OpenTask", &TaskManager::OpenTask)
        .Method("CloseTask", &TaskManager::CloseTask)
        .Method("SetCurrentTask", &TaskManager::SetCurrentTask)
        .Method("NextTask", &TaskManager::NextTask);
}

namespace {

bool RunIsOn() {
    return GameManager::instance && GameManager::instance->get_GameState() == GameState::GameStart;
}

}  // namespace

void TaskManager::Start() {
    achievements.clear();
    if (taskListView) {
        for (Achievement* a : taskListView->GetComponentsInChildren<Achievement>(true))
            achievements.emplace_back(a);
    }
    if (taskButton) taskButton->onClick.AddListener([this] { OpenTask(); }, this);
    SetCurrentTask();
    started_ = true;
    // First shown in the middle of a run (the play screen comes two seconds after its start).
    if (RunIsOn()) OpenTask();
}

void TaskManager::OnEnable() {
    stateToken_ = GameStateEvents::changed.Add([this](GameState s) { OnGameStateChanged(s); }, this);
    // Shown again for the next run (Start handles the first showing).
    if (started_ && RunIsOn()) OpenTask();
}

void TaskManager::OnDisable() {
    GameStateEvents::changed.Remove(stateToken_);
    stateToken_ = 0;
    // The play screen goes at the revive and score screens, before they are announced to us.
    CloseTask();
    CancelInvoke("CloseTask");
    // Deactivation ends the watches; the next opening starts a new one.
    watches_ = 0;
}

void TaskManager::OnDestroy() {
    if (taskButton) taskButton->onClick.RemoveListeners(this);
}

void TaskManager::OnGameStateChanged(GameState state) {
    if (state == GameState::GameStart) {
        OpenTask();
    } else if (state == GameState::GameOver) {
        CloseTask();
    }
}

void TaskManager::SetCurrentTask() {
    if (completeMsg) completeMsg->SetActive(false);
    for (const Ref<Achievement>& a : achievements) {
        if (!a || a->IsAchieved()) continue;
        currentTask = a;
        StartCoroutine(CompletionWatch());
        break;
    }
    if (!currentTask || !taskText) return;
    if (Transform* title = currentTask->transform()->Find(kTitleChild)) {
        if (const Text* text = title->gameObject()->GetComponent<Text>()) taskText->set_text(text->text());
    }
}

void TaskManager::OpenTask() {
    SetCurrentTask();
    if (!currentTask) return;
    if (animator) animator->SetBool("Open", true);
    Invoke("CloseTask", kOpenSeconds);
}

void TaskManager::CloseTask() {
    if (!currentTask) return;
    if (animator) animator->SetBool("Open", false);
}

void TaskManager::NextTask() {
    if (currentTask) {
        StartCoroutine(NextTaskRoutine());
    } else {
        CloseTask();
    }
}

Routine TaskManager::CompletionWatch() {
    watches_ += 1;
    // Tests whatever the current task is in each frame, not the one it was started for.
    while (!currentTask || !currentTask->IsAchieved()) co_await NextFrame();
    watches_ -= 1;
    if (animator) animator->SetBool("Open", true);
    co_await WaitForSeconds(kMessageDelay);
    if (completeMsg) completeMsg->SetActive(true);
    co_await WaitForSeconds(kMessageSeconds);
    NextTask();
}

Routine TaskManager::NextTaskRoutine() {
    CloseTask();
    co_await WaitForSeconds(kNextTaskDelay);
    OpenTask();
}

}  // namespace VelkorProject

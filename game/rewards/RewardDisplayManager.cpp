/*
 * Steps through the rolled rewards with one coroutine that waits for taps. OnPointerUp only sets
 * tapped_; Reveal clears it, waits for it and then picks the step from rewardDisplayIndex.
 * FirstActive must run before Reveal, since it resets the index and takes the reward count. Each
 * step leaves one object under rewardParent, a single row or the summary, which the next step that
 * shows something replaces.
 */
#include "game/rewards/RewardDisplayManager.h"

#include <vector>

#include "game/rewards/Chest.h"
#include "game/rewards/ChestManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using namespace velkor;

void RewardDisplayManager::Reflect(TypeBuilder<RewardDisplayManager>& t) {
    t.Field("chestManager", &RewardDisplayManager::chestManager)
        .Field("countPanel", &RewardDisplayManager::countPanel)
        .Field("countText", &RewardDisplayManager::countText)
        .Field("rewardDisplayIndex", &RewardDisplayManager::rewardDisplayIndex)
        .Field("chestObject", &RewardDisplayManager::chestObject)
        .Field("rewardParent", &RewardDisplayManager::rewardParent)
        .Field("rewardPrefab", &RewardDisplayManager::rewardPrefab)
        .Field("totalRewardPrefab", &RewardDisplayManager::totalRewardPrefab)
        .Field("chestOpenSound", &RewardDisplayManager::chestOpenSound)
        .Field("rewardCount", &RewardDisplayManager::rewardCount);
}

void RewardDisplayManager::Start() {
    StartCoroutine(FirstActive());
}

// A press must be taken for its release to come here.
void RewardDisplayManager::OnPointerDown(PointerEventData&) {}

void RewardDisplayManager::OnPointerUp(PointerEventData&) {
    tapped_ = true;
}

Routine RewardDisplayManager::FirstActive() {
    rewardDisplayIndex = 0;
    // Taken once: the steps below compare against this number, so rewardsList has to be complete
    // by now.
    rewardCount = chestManager ? static_cast<int>(chestManager->rewardsList.size()) : 0;
    // What the panel will say once the first reward is out, so it never shows a stale figure.
    if (countText) countText->set_text(std::to_string(rewardCount - 1));
    co_await WaitForSeconds(0.25f);
    if (chestObject) chestObject->SetActive(true);
    // Started after the chest has appeared; a tap made during the short wait above is dropped when
    // Reveal clears tapped_.
    StartCoroutine(Reveal());
}

// With 2 rewards the index runs 0, 1, 2, 3 over four taps: open and first reward, second reward,
// summary, unload. The index moves on only after a step's waits are over.
Routine RewardDisplayManager::Reveal() {
    for (;;) {
        // Cleared here rather than when the tap is handled, which is what discards a release that
        // came during the previous step's wait.
        tapped_ = false;
        while (!tapped_) co_await NextFrame();

        // Tested before the opening step, so with no rewards, where index and count are both 0,
        // the first tap goes to the summary instead of to a reward that does not exist.
        if (rewardDisplayIndex == rewardCount) {
            ShowSummary();
            if (countPanel) countPanel->SetActive(false);
            if (chestOpenSound) chestOpenSound->SetActive(true);
            co_await WaitForSeconds(1.0f);
        } else if (rewardDisplayIndex == 0) {
            if (chestObject)
                if (auto* animator = chestObject->GetComponent<Animator>()) animator->Play("open");
            if (chestOpenSound) chestOpenSound->SetActive(true);
            co_await WaitForSeconds(kOpenWait);
            // The opened chest gives way to the reward only after the first wait, so its "open"
            // animation has time to be seen.
            if (chestObject) chestObject->SetActive(false);
            ShowReward(0);
            if (countPanel) countPanel->SetActive(true);
            co_await WaitForSeconds(kOpenWait);
        } else if (rewardDisplayIndex > 0 && rewardDisplayIndex < rewardCount) {
            RemoveRewardOnShow();
            ShowReward(rewardDisplayIndex);
            if (chestOpenSound) chestOpenSound->SetActive(true);
            co_await WaitForSeconds(1.0f);
        } else {
            // Reached once the index is past the count. The coroutine ends here, so further taps
            // set tapped_ but nothing acts on them.
            SceneManager::UnloadSceneAsync(Chest::kChestScene);
            StopAllCoroutines();
            co_return;
        }

        // Switched off after each step because the sound is started by activation; left on, the
        // next SetActive(true) would change nothing.
        if (chestOpenSound) chestOpenSound->SetActive(false);
        // The index still names the step just shown: after reward 0 of 3 the label says 2.
        if (countText) countText->set_text(std::to_string(rewardCount - rewardDisplayIndex - 1));
        ++rewardDisplayIndex;
    }
}

void RewardDisplayManager::RemoveRewardOnShow() {
    if (!rewardParent || rewardParent->transform()->childCount() == 0) return;
    // Removing the first child is enough, as a step adds only one object to the holder.
    Destroy(rewardParent->transform()->GetChild(0)->gameObject());
}

void RewardDisplayManager::ShowReward(int index) {
    if (!chestManager || !rewardPrefab || !rewardParent) return;
    const auto& rewards = chestManager->rewardsList;
    if (index < 0 || index >= static_cast<int>(rewards.size())) return;
    const ChestsReward& reward = rewards[static_cast<size_t>(index)];
    ChestReward* row = Instantiate(rewardPrefab.get(), rewardParent->transform(), false);
    row->SetData(reward.name, reward.icon, reward.quantity);
}

void RewardDisplayManager::ShowSummary() {
    RemoveRewardOnShow();
    if (!chestManager || !totalRewardPrefab || !rewardParent) return;
    const auto& rewards = chestManager->rewardsList;
    GameObject* summary = Instantiate(totalRewardPrefab.get(), rewardParent->transform(), false);
    auto* first = summary->GetComponentInChildren<ChestReward>(true);
    if (!first || rewards.empty()) return;
    // The name is left empty, so summary rows show only icon and quantity.
    first->SetData("", rewards[0].icon, rewards[0].quantity);

    // The rows stand side by side, centred where the first one was laid out.
    std::vector<ChestReward*> rows{first};
    Transform* holder = first->transform()->parent();
    for (size_t i = 1; i < rewards.size(); ++i) {
        // Cloned from the first row, which already holds reward 0, so SetData must follow to
        // replace its values.
        ChestReward* row = Instantiate(first, holder, false);
        row->SetData("", rewards[i].icon, rewards[i].quantity);
        rows.push_back(row);
    }
    auto* firstRect = first->GetComponent<RectTransform>();
    if (!firstRect) return;
    const Vector2 origin = firstRect->anchoredPosition;
    const float step = firstRect->sizeDelta.x + 40.0f;
    // Half of the total span lies on each side of the origin. Three rows 160 wide give a step of
    // 200; around x = 0 they stand at -200, 0 and 200, and four rows at -300, -100, 100 and 300.
    // The origin is a copy, so moving the first row in the loop does not shift the others.
    const float left = origin.x - step * static_cast<float>(rows.size() - 1) / 2.0f;
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto* rect = rows[i]->GetComponent<RectTransform>())
            rect->anchoredPosition = Vector2{left + step * static_cast<float>(i), origin.y};
}

}  // namespace VelkorProject

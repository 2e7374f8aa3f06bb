/*
 * Runs one row of the achievement list: it measures progress, lets the player claim the reward
 * once the goal is met, and flies an icon to the Rudra counter. Awake finds the row's parts by
 * child name, and each OnEnable redraws the row from saved data through UpdateStatus. A click on
 * the button runs Collect, which saves the claim and the reward before StartFloat begins the
 * flight that Update then moves frame by frame. The flight is display only; the balance is already
 * stored when it starts.
 */
#include "game/progression/Achievement.h"

#include <algorithm>
#include <string>

#include "game/common/ISoundManager.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementRudraCount.h"
#include "game/progression/CurrencyCounters.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using namespace velkor;

void Achievement::Reflect(TypeBuilder<Achievement>& t) {
    t.Field("rudraAmount", &Achievement::rudraAmount)
        .Field("neededCount", &Achievement::neededCount)
        .Field("perMatch", &Achievement::perMatch)
        .Field("killCount", &Achievement::killCount)
        .Field("bossKillCount", &Achievement::bossKillCount)
        .Field("runeCollectCount", &Achievement::runeCollectCount)
        .Field("completeAchievementCount", &Achievement::completeAchievementCount)
        .Field("playTime", &Achievement::playTime)
        .Field("garudaKill", &Achievement::garudaKill)
        .Field("medal", &Achievement::medal)
        .Field("medalHolder", &Achievement::medalHolder)
        .Field("rudraText", &Achievement::rudraText)
        .Field("collectButton", &Achievement::collectButton)
        .Field("collectedText", &Achievement::collectedText)
        .Field("floatIcon", &Achievement::floatIcon)
        .Field("progressText", &Achievement::progressText)
        .Property("IsAchieved", &Achievement::IsAchieved)
        .Property("isFloating", &Achievement::isFloating)
        .Method("Progress", &Achievement::Progress)
        .Method("Goal", &Achievement::Goal)
        .Method("IsCollected", &Achievement::IsCollected)
        .Method("Collect", &Achievement::Collect)
        .Method("UpdateStatus", &Achievement::UpdateStatus);
}

namespace {

// Gives null when the row has no such child, so a row may lack any of its parts; the code that
// uses them checks each one.
template <typename T>
T* ChildComponent(Transform* row, std::string_view name) {
    Transform* child = row->Find(name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

GameObject* ChildObject(Transform* row, std::string_view name) {
    Transform* child = row->Find(name);
    return child ? child->gameObject() : nullptr;
}

}  // namespace

void Achievement::Awake() {
    Transform* row = transform();
    medalHolder = ChildComponent<Image>(row, "MedalHolder");
    rudraText = ChildComponent<Text>(row, "RudraText");
    collectButton = ChildComponent<Button>(row, "CollectButton");
    collectedText = ChildObject(row, "CollectedText");
    floatIcon = ChildObject(row, "FloatIcon");
    // Unlike the parts above, a progress text that is already assigned is kept, and the child is
    // only a fallback.
    if (!progressText) progressText = ChildComponent<Text>(row, "ProgressText");

    if (collectButton) {
        // The button stays closed until UpdateStatus finds the goal met.
        collectButton->interactable = false;
        collectButton->onClick.AddListener([this] { Collect(); }, this);
    }
    if (medal) {
        medal->interactable = false;
        ShowMedalPicture();
    } else if (medalHolder) {
        medalHolder->gameObject()->SetActive(false);
    }
    if (rudraText) rudraText->set_text(std::to_string(rudraAmount));
}

// The listener captures this, so it has to be removed before the row goes, in case the button
// outlives it.
void Achievement::OnDestroy() {
    if (collectButton) collectButton->onClick.RemoveListeners(this);
}

// Needs a non-null medal, which Awake checks before calling. Colour is copied along with the
// sprite so the row's picture matches the medal's.
void Achievement::ShowMedalPicture() {
    if (!medalHolder) return;
    if (const Image* picture = medal->GetComponent<Image>()) {
        medalHolder->sprite = picture->sprite;
        medalHolder->color = picture->color;
    }
}

void Achievement::OnEnable() {
    UpdateStatus(IsAchieved());
}

// The flags are tried in this order and the first one set decides, so a row should set just one.
// perMatch chooses the Highest figure over the plain count for kills, boss kills and runes, and
// has no effect on the other kinds.
int Achievement::Progress() const {
    if (killCount) return perMatch ? AchievementData::HighestKillCount() : AchievementData::KillCount();
    if (bossKillCount)
        return perMatch ? AchievementData::HighestBossKillCount() : AchievementData::BossKillCount();
    if (runeCollectCount)
        return perMatch ? AchievementData::HighestRuneCount() : AchievementData::RuneCount();
    if (completeAchievementCount) return AchievementData::CompleteCount();
    if (playTime) return AchievementData::PlayTime();
    return AchievementData::GarudaKill() ? 1 : 0;
}

// Has to list the same flags as Progress; a statistic added only there would be treated here as
// the yes-or-no Garuda goal.
bool Achievement::CountsAStatistic() const {
    return killCount || bossKillCount || runeCollectCount || completeAchievementCount || playTime;
}

// Without a statistic the goal is 1, matching the 0 or 1 from Progress, so the row reads "0/1" or
// "1/1".
int Achievement::Goal() const {
    return CountsAStatistic() ? neededCount : 1;
}

bool Achievement::IsAchieved() const {
    // The flying-machine goal is met by the death alone, whatever neededCount holds.
    if (!CountsAStatistic()) return AchievementData::GarudaKill();
    return Progress() >= neededCount;
}

// The saved key is derived from the object's name, so renaming a row makes it look unclaimed, and
// two rows with one name would share a claim.
bool Achievement::IsCollected() const {
    return SavedKeys::AchievementCollected.GetInt(
               SavedKeys::AchievementCollected.Key(gameObject()->name())) == 1;
}

// A claimed row ignores conditionFulfilled: its button is hidden and its medal lit even if the
// statistic no longer reaches the goal.
void Achievement::UpdateStatus(bool conditionFulfilled) {
    const bool collected = IsCollected();
    if (collectButton) {
        if (collected) {
            collectButton->gameObject()->SetActive(false);
        } else {
            collectButton->interactable = conditionFulfilled;
            collectButton->gameObject()->SetActive(true);
        }
    }
    if (collectedText) collectedText->SetActive(collected);
    if (medal) medal->interactable = collected;
    if (progressText) {
        const int goal = Goal();
        // Progress past the goal is capped, so 130 of 100 reads "100/100". The inner max keeps the
        // upper bound from falling below 0, which std::clamp does not allow.
        progressText->set_text(std::to_string(std::clamp(Progress(), 0, std::max(goal, 0))) + "/" +
                               std::to_string(goal));
    }
}

void Achievement::Collect() {
    if (ISoundManager::instance) ISoundManager::instance->PlayButtonClickSound();
    // The claim itself counts as progress for rows that use completeAchievementCount; they show it
    // at their next UpdateStatus.
    AchievementData::set_CompleteCount(AchievementData::CompleteCount() + 1);
    SavedKeys::AchievementCollected.SetInt(SavedKeys::AchievementCollected.Key(gameObject()->name()), 1);
    if (collectButton) collectButton->gameObject()->SetActive(false);
    if (collectedText) collectedText->SetActive(true);
    if (medal) {
        medal->interactable = true;
        // Listeners receive the medal's position among its siblings, not the medal itself.
        medalEarned.Invoke(medal->transform()->GetSiblingIndex());
    }
    SavedKeys::RudraCount.SetInt(SavedKeys::RudraCount.GetInt() + rudraAmount);
    CurrencyCounters::RefreshRudra();
    StartFloat();
}

// Without an icon there is no landing to wait for, so the counter is updated at once.
void Achievement::StartFloat() {
    if (!floatIcon) {
        if (AchievementRudraCount::instance) AchievementRudraCount::instance->UpdateRudra();
        return;
    }
    // Out of the row, to the top of the screen's hierarchy (drawn over every row), where it was.
    auto* rect = floatIcon->GetComponent<RectTransform>();
    Transform* top = transform();
    if (rect && rect->rootCanvas()) {
        top = rect->rootCanvas()->transform();
    } else {
        while (top->parent()) top = top->parent();
    }
    // The screen position is read before the change of parent and put back after it, so the icon
    // starts its flight from its place in the row.
    const Vector2 at = rect ? rect->GetScreenPivot() : Vector2{};
    floatIcon->transform()->SetParent(top, true);
    if (rect) rect->SetScreenPivot(at);
    floatIcon->SetActive(true);
    floating_ = true;
}

void Achievement::Update() {
    if (!floating_) return;
    AchievementRudraCount* counter = AchievementRudraCount::instance;
    auto* rect = floatIcon ? floatIcon->GetComponent<RectTransform>() : nullptr;
    RectTransform* target = counter && counter->icon ? counter->icon->GetComponent<RectTransform>() : nullptr;
    // If either end of the flight is missing it counts as landed, so the flag is still cleared and
    // the counter, if there is one, still updated.
    bool landed = !rect || !target;
    if (!landed) {
        const Vector2 from = rect->GetScreenPivot();
        const Vector2 to = target->GetScreenPivot();
        const Vector2 offset = to - from;
        const float distance = offset.magnitude();
        const float step = kFloatSpeed * Time::deltaTime * rect->scaleFactor();
        // Landing when the rest is no longer than one step prevents overshoot and also keeps a
        // distance of 0 out of the division below. With 30 to go and steps of 12, the icon moves
        // 12 / 30 = 0.4 of the offset, leaving 18, then 6, and then lands.
        if (distance <= step) {
            rect->SetScreenPivot(to);
            landed = true;
        } else {
            rect->SetScreenPivot(from + offset * (step / distance));
        }
    }
    if (!landed) return;
    // Clearing the flag makes the landing run once per flight; later frames return at the top.
    floating_ = false;
    if (floatIcon) floatIcon->SetActive(false);
    if (counter) counter->UpdateRudra();
}

}  // namespace VelkorProject

/*
 * Credits the Rudra and stars earned in a run and then plays the matching presentation. OnEnable
 * does all the saving up front; the coroutines only animate, first flying the weight labels to the
 * total and then counting it up. They work from initRudraCount and rudraEarned rather than from
 * the store, which already holds the new total. Each enabling credits the current run's figures,
 * so the screen should be enabled once per run.
 */
#include "game/rewards/RudraConversion.h"

#include <array>
#include <string>

#include "game/progression/SavedKeys.h"
#include "game/rewards/Chest.h"
#include "game/rewards/RudraConversionData.h"
#include "game/run/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace VelkorProject {

using namespace velkor;

namespace {

// Gives null for a missing label, which lets the helpers below skip labels the scene does not
// have.
RectTransform* RectOf(const Ref<Text>& text) {
    return text ? text->GetComponent<RectTransform>() : nullptr;
}

// Layout positions are kept in anchored coordinates, while the flight uses screen pixels, because
// label and target may have different parents. PlaceAt must therefore be given values from here.
Vector3 LayoutPosition(const Ref<Text>& text) {
    const RectTransform* rect = RectOf(text);
    return rect ? Vector3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f} : Vector3{};
}

void PlaceAt(const Ref<Text>& text, Vector3 position) {
    if (RectTransform* rect = RectOf(text)) rect->anchoredPosition = Vector2{position.x, position.y};
}

void SetActive(const Ref<Text>& text, bool active) {
    if (text) text->gameObject()->SetActive(active);
}

// One step of a label towards the target on screen; true once it stands there.
bool MoveTowards(const Ref<Text>& text, Vector2 target, float maxCanvasUnits) {
    RectTransform* rect = RectOf(text);
    if (!rect) return false;
    const Vector2 from = rect->GetScreenPivot();
    const Vector2 offset = target - from;
    const float distance = offset.magnitude();
    // The step comes in canvas units and is turned into pixels: 20 units at a scale of 1.5 allow
    // 30 pixels.
    const float maxPixels = maxCanvasUnits * rect->scaleFactor();
    // Snaps onto the target when it is within reach, so a label never overshoots. It also keeps a
    // zero distance away from the division below.
    if (distance <= maxPixels || distance < 1e-3f) {
        rect->SetScreenPivot(target);
        return true;
    }
    // With an offset of (60, 80) the distance is 100; 30 pixels allowed give a move of (18, 24).
    rect->SetScreenPivot(from + offset * (maxPixels / distance));
    return false;
}

}  // namespace

void RudraConversion::Reflect(TypeBuilder<RudraConversion>& t) {
    t.Field("rudraText", &RudraConversion::rudraText)
        .Field("killsWeightFloatingText", &RudraConversion::killsWeightFloatingText)
        .Field("bossKillsWeightFloatingText", &RudraConversion::bossKillsWeightFloatingText)
        .Field("RuneWeightFloatingText", &RudraConversion::RuneWeightFloatingText)
        .Field("toatlRudraFloatingText", &RudraConversion::toatlRudraFloatingText)
        .Field("rudraBarFill", &RudraConversion::rudraBarFill)
        .Field("fillSpeed", &RudraConversion::fillSpeed)
        .Field("starsParent", &RudraConversion::starsParent)
        .Field("countSound", &RudraConversion::countSound)
        .Field("killTextStartPos", &RudraConversion::killTextStartPos)
        .Field("bossKillTextStartPos", &RudraConversion::bossKillTextStartPos)
        .Field("runeTextStartPos", &RudraConversion::runeTextStartPos)
        .Field("initRudraCount", &RudraConversion::initRudraCount)
        .Field("rudraEarned", &RudraConversion::rudraEarned)
        .StaticMethod("StarsFor", &RudraConversion::StarsFor);
}

// The limits are exclusive and tested from the highest down: 120 seconds give no star, 121 give
// one, 301 two and 481 three.
int RudraConversion::StarsFor(int playSeconds) {
    if (playSeconds > 480) return 3;
    if (playSeconds > 300) return 2;
    if (playSeconds > 120) return 1;
    return 0;
}

void RudraConversion::Awake() {
    // Read before the labels have ever moved; ResetFloatingTexts relies on these positions in
    // OnEnable, so they must be taken before the first enabling.
    killTextStartPos = LayoutPosition(killsWeightFloatingText);
    bossKillTextStartPos = LayoutPosition(bossKillsWeightFloatingText);
    runeTextStartPos = LayoutPosition(RuneWeightFloatingText);
}

void RudraConversion::Start() {
    if (killsWeightFloatingText)
        killsWeightFloatingText->set_text("X " + std::to_string(RudraConversionData::killsWeight));
    if (bossKillsWeightFloatingText)
        bossKillsWeightFloatingText->set_text("X " + std::to_string(RudraConversionData::bossKillsWeight));
    if (RuneWeightFloatingText)
        RuneWeightFloatingText->set_text("X " + std::to_string(RudraConversionData::runesWeight));
    if (rudraBarFill) rudraBarFill->set_fillAmount(0.0f);
}

void RudraConversion::OnEnable() {
    // A flight leaves the labels at the total, or partway if the screen was closed early, so they
    // are put back first.
    ResetFloatingTexts();
    RateStars();

    // Read before the new total is saved: this is the figure the count starts from.
    initRudraCount = SavedKeys::RudraCount.GetInt();
    if (rudraText) rudraText->set_text(std::to_string(initRudraCount));
    rudraEarned = RudraConversionData::Earned(GameManager::enemyDeathCount, GameManager::bossDeathCount,
                                              GameManager::runeCollectCount);
    if (toatlRudraFloatingText) toatlRudraFloatingText->set_text("+ " + std::to_string(rudraEarned));
    // Saved before any of the presentation, so leaving the screen early keeps the earnings.
    SavedKeys::RudraCount.SetInt(initRudraCount + rudraEarned);

    if (rudraEarned > 0) {
        StartCoroutine(FloatRoutine());
    } else {
        // With nothing earned there is nothing to fly, and the count ends at once because its
        // start equals its end. Its wait, which divides by rudraEarned, is then not reached.
        StartCoroutine(CountUpRoutine());
    }
}

void RudraConversion::OnDisable() {
    // Ends a flight or count that is still running, so a later enabling does not run alongside it.
    // The earnings are saved already.
    StopAllCoroutines();
}

void RudraConversion::ResetFloatingTexts() {
    PlaceAt(killsWeightFloatingText, killTextStartPos);
    PlaceAt(bossKillsWeightFloatingText, bossKillTextStartPos);
    PlaceAt(RuneWeightFloatingText, runeTextStartPos);
}

void RudraConversion::RateStars() {
    std::array<Selectable*, 3> stars{};
    if (starsParent) {
        Transform* parent = starsParent->transform();
        // A missing child or one without a Selectable leaves a null entry, which the loops below
        // skip; the stars are still credited.
        for (int i = 0; i < 3 && i < parent->childCount(); ++i)
            stars[static_cast<size_t>(i)] = parent->GetChild(i)->gameObject()->GetComponent<Selectable>();
    }
    // All off first, since an earlier run may have left some of them lit.
    for (Selectable* star : stars)
        if (star) star->interactable = false;
    const int lit = StarsFor(GameManager::gamePlayTime);
    for (int i = 0; i < lit; ++i)
        if (Selectable* star = stars[static_cast<size_t>(i)]) star->interactable = true;

    // Written even with no star: the counter refreshes either way.
    if (Chest::instance) {
        // set_Coin saves and redraws: at 25 a chest, 24 stars plus 2 show one closed chest and
        // "1/25".
        Chest::instance->set_Coin(Chest::instance->Coin() + lit);
    } else {
        SavedKeys::ChestCoin.SetInt(SavedKeys::ChestCoin.GetInt() + lit);
    }
}

Routine RudraConversion::FloatRoutine() {
    SetActive(killsWeightFloatingText, true);
    SetActive(bossKillsWeightFloatingText, true);
    SetActive(RuneWeightFloatingText, true);
    co_await WaitForSeconds(1.0f);
    for (;;) {
        // Looked up again each frame, so the labels follow the total if it moves and the flight
        // ends if it is gone.
        const RectTransform* target = RectOf(rudraText);
        if (!target) break;
        const Vector2 to = target->GetScreenPivot();
        const float step = kFloatSpeed * Time::deltaTime;
        const bool arrived = MoveTowards(killsWeightFloatingText, to, step);
        MoveTowards(bossKillsWeightFloatingText, to, step);
        MoveTowards(RuneWeightFloatingText, to, step);
        // Only the kills label is tested: all three start as far apart as the scene lays them out.
        if (arrived || !killsWeightFloatingText) break;
        co_await NextFrame();
    }
    SetActive(killsWeightFloatingText, false);
    SetActive(bossKillsWeightFloatingText, false);
    SetActive(RuneWeightFloatingText, false);
    // Started only after the labels are hidden, so the total does not change before they have
    // reached it.
    StartCoroutine(CountUpRoutine());
}

Routine RudraConversion::CountUpRoutine() {
    const int finalCount = initRudraCount + rudraEarned;
    int shown = initRudraCount;
    while (shown != finalCount) {
        if (rudraBarFill)
            rudraBarFill->set_fillAmount(
                Mathf::MoveTowards(rudraBarFill->fillAmount(), 0.0f, Time::deltaTime * fillSpeed));
        ++shown;
        if (rudraText) rudraText->set_text(std::to_string(shown));
        // Steps can come faster than the sound should repeat, so ticks are spaced by
        // kTickInterval. Unscaled time keeps that spacing independent of the game's time scale.
        if (countSound && countSound->clip && Time::unscaledTime - lastTick_ >= kTickInterval) {
            countSound->PlayOneShot(countSound->clip);
            lastTick_ = Time::unscaledTime;
        }
        // Dividing by the amount keeps the length of the count the same for small and large
        // earnings: the waits add up to 1 / (2 * fillSpeed) seconds. With a fillSpeed of 0.5 and
        // 50 earned, each is 0.02 seconds and all fifty ask for one second.
        co_await WaitForSeconds(1.0f / (fillSpeed * static_cast<float>(rudraEarned) * 2.0f));
    }
}

}  // namespace VelkorProject

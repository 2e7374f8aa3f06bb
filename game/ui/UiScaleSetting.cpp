/*
 * Keeps the interface scale as a whole percentage and gives the canvases a factor, 125 becoming
 * 1.25; loading and saving share Snap, so an odd stored number is corrected too.
 */
#include "game/ui/UiScaleSetting.h"

#include <algorithm>

#include "game/progression/SavedKeys.h"
#include "platform/ui/Canvas.h"

namespace VelkorProject {

int UiScaleSetting::Snap(int percent) {
    const int clamped = std::clamp(percent, kMinPercent, kMaxPercent);
    // Adding half a step (12) rounds to the nearest: 87 gives 24 / 25 = 0 steps, so 75, while 88
    // gives one step, so 100.
    const int steps = (clamped - kMinPercent + kStep / 2) / kStep;
    return kMinPercent + steps * kStep;
}

int UiScaleSetting::Load() {
    return Snap(SavedKeys::UiScale.GetInt());
}

int UiScaleSetting::Save(int percent) {
    const int kept = Snap(percent);
    SavedKeys::UiScale.SetInt(kept);
    velkor::Canvas::SetUserScale(static_cast<float>(kept) / 100.0f);
    return kept;
}

void UiScaleSetting::ApplySaved() {
    velkor::Canvas::SetUserScale(static_cast<float>(Load()) / 100.0f);
}

void UiScaleSetting::Reflect(velkor::TypeBuilder<UiScaleSetting>&) {}

void UiScaleSetting::Awake() {
    ApplySaved();
}

}  // namespace VelkorProject

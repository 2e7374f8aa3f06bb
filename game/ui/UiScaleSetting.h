#pragma once
// The player's UI scale: 75, 100, 125 or 150 % (SavedKeys::UiScale), applied to every canvas through
// velkor::Canvas::SetUserScale. The component applies the saved scale when it wakes, so a scene that
// holds it (the launch scene's saved settings, the settings of each main-mode scene) starts with
// the player's choice; the value then stays for the process, across scene loads.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class UiScaleSetting : public velkor::Component {
   public:
    static constexpr int kMinPercent = 75;
    static constexpr int kMaxPercent = 150;
    static constexpr int kStep = 25;

    // The saved scale, snapped to the steps and clamped to the range.
    [[nodiscard]] static int Load();
    // Saves and applies (snapped and clamped); returns what was kept.
    static int Save(int percent);
    // Applies the saved scale to the canvases.
    static void ApplySaved();
    [[nodiscard]] static int Snap(int percent);

    static void Reflect(velkor::TypeBuilder<UiScaleSetting>& t);
    void Awake() override;
};

}  // namespace VelkorProject

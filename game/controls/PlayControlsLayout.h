#pragma once
// The player's layout of the play screen's controls: their size (ControlSize, 70..100 %) and which
// hand they are for (LeftHanded). Right-handed is the scene as authored: the movement stick bottom
// left, the attack sticks and the dive button bottom right, the items on the right edge. Left-handed
// mirrors each control across the middle of its parent box (anchors, pivot and position), so the
// attacks sit under the left thumb and the walk under the right; inside a button (an item's count
// badge) the parts are mirrored too, so the badge stays on the side away from the screen's edge.
// A stick's base and knob are centred by the stick itself and are left alone. The size scales each control
// about its own pivot (its Transform's scale), knob, base and touch area together.
//
// Sits beside DesktopControls (one per main-mode scene). At Start it finds the controls, inactive ones
// too (the sticks, the dive button, the item buttons and the boost switch), keeps their authored
// placement and applies the saved layout; when the layout is saved again it re-applies from the
// authored placement, so switching back and forth never drifts. The defaults leave the scene
// untouched.

#include <cstdint>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {
class RectTransform;
}

namespace VelkorProject {

class PlayControlsLayout : public velkor::Component {
   public:
    // Smaller only: the play screen is laid out to fit 1280x720 units (150 % interface scale) with a
    // few units between neighbours (the power stick's base and the palace's round counter, the boost
    // switch and the triple stick), so any larger control meets one
    // (tests/game/content/UiScaleLayoutTest.cpp).
    static constexpr int kMinSize = 70;
    static constexpr int kMaxSize = 100;
    static constexpr int kSizeStep = 10;

    struct Settings {
        int sizePercent = 100;
        bool leftHanded = false;
        bool operator==(const Settings&) const = default;
    };
    // The saved layout (sizes clamped to the range).
    [[nodiscard]] static Settings Load();
    static void Save(Settings s);
    // Grows at every Save in this process.
    [[nodiscard]] static std::uint64_t version() { return version_; }

    static void Reflect(velkor::TypeBuilder<PlayControlsLayout>& t);
    void Start() override;
    void Update() override;

    // Looks for the controls again (a scene that made new ones) and applies the saved layout.
    void Apply();

   private:
    struct Placed {
        velkor::Ref<velkor::RectTransform> rect;
        velkor::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
        velkor::Vector3 scale;
        bool part = false;  // inside a control: mirrored, never scaled
    };
    void Collect();
    void Place(const Settings& s);

    std::vector<Placed> controls_;
    std::uint64_t appliedVersion_ = 0;
    static inline std::uint64_t version_ = 0;
};

}  // namespace VelkorProject

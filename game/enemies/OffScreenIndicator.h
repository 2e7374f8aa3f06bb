#pragma once
// An arrow at the edge of the screen pointing towards the boss while the boss is out of view (off
// screen or behind the camera); hidden while the boss can be seen. It sits on the boss's HUD canvas
// and goes with the boss. The arrow is a glyph of `arrow` (eight directions), placed on a frame
// `margin` reference pixels inside the screen's edge, on the line from the screen's centre towards
// the boss.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"

namespace velkor {
class Text;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class OffScreenIndicator : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<OffScreenIndicator>& t);

    velkor::Ref<velkor::Transform> target;  // what it points at
    velkor::Ref<velkor::Text> arrow;        // the glyph shown; on this object unless set
    float margin = 90.0f;                   // reference pixels from the screen's edge

    // Where the arrow goes for a target at viewport point (x, y) with depth z in front of the camera
    // (negative behind), on a screen of `size` pixels with the frame `inset` pixels inside its edge;
    // false when the target is in view (no arrow). `glyph` is the arrow for that direction.
    [[nodiscard]] static bool Place(velkor::Vector2 viewport, float depth, velkor::Vector2 size, float inset,
                                    velkor::Vector2& screen, std::string& glyph);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace VelkorProject

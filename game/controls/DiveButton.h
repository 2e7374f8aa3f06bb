#pragma once
// The look of the dive button: a radial cool-down over it runs from full to empty while a dive is
// under way (PlayerDive::CooldownFraction), and the button takes its disabled look exactly while a
// dive cannot start (one under way, a boss arriving, the hero dead). Worked out after the frame's
// routines, where a dive ends, so a press in the next frame meets the state Dive itself will judge.

#include "platform/core/Reflection.h"

namespace velkor {
class Button;
class Image;
}  // namespace velkor

namespace VelkorProject {

class PlayerDive;

class DiveButton : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DiveButton>& t);

    velkor::Ref<PlayerDive> dive;             // the hero's when empty
    velkor::Ref<velkor::Image> cooldownFill;  // a Filled Radial360 image over the button
    velkor::Ref<velkor::Button> button;       // the Button on this object when empty

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace VelkorProject

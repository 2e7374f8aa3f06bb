#pragma once
// The settings panel's "Display" page: a switch for the colour-safe palette (Palette) and one for
// reduced motion (MotionSettings), each saved the moment it is flipped and shown at once (the
// palette's swatches repaint in the next frame, the panel's own sample row included). Opening the
// page sets both switches from the saved values without saving anything. The switches' own
// onValueChanged bindings call SetColourSafe and SetReducedMotion.

#include "platform/core/Reflection.h"

namespace velkor {
class Toggle;
}

namespace VelkorProject {

class DisplaySettings : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DisplaySettings>& t);

    velkor::Ref<velkor::Toggle> colourSafe;
    velkor::Ref<velkor::Toggle> reducedMotion;

    void Open();
    void Close();
    void SetColourSafe(bool on);
    void SetReducedMotion(bool on);

    void OnEnable() override;
};

}  // namespace VelkorProject

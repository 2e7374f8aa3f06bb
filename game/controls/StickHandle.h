#pragma once
// The handle tint shared by the normal attack stick and the movement stick: the handle's own colour
// is the colour while held, the same at half alpha the colour at rest.

#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace velkor {
class Image;
class Joystick;
}  // namespace velkor

namespace VelkorProject {

struct StickHandle {
    // Takes the image of the stick's handle (none without a handle or an image there), reads its
    // colours from it and draws it at rest.
    static void SetUp(const velkor::Joystick& stick, velkor::Ref<velkor::Image>& handleImage,
                      velkor::Color& normalColor, velkor::Color& highlightColor);
    static void Tint(const velkor::Ref<velkor::Image>& handleImage, velkor::Color color);
};

}  // namespace VelkorProject

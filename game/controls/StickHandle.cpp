/*
 * Both tints come from the colour the image has when SetUp runs, and Tint writes them back to that
 * image.
 */
#include "game/controls/StickHandle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using namespace velkor;

void StickHandle::SetUp(const Joystick& stick, Ref<Image>& handleImage, Color& normalColor,
                        Color& highlightColor) {
    RectTransform* handle = stick.handle.get();
    handleImage = handle ? handle->GetComponent<Image>() : nullptr;
    // Both colours keep the caller's values here; the null handleImage makes later Tint calls do
    // nothing.
    if (!handleImage) return;
    // Read before Tint overwrites it: a second SetUp on the same image would take the half-alpha
    // resting colour as the held one.
    highlightColor = handleImage->color;
    normalColor = highlightColor;
    normalColor.a = 0.5f;
    Tint(handleImage, normalColor);
}

void StickHandle::Tint(const Ref<Image>& handleImage, Color color) {
    if (Image* image = handleImage.get()) image->color = color;
}

}  // namespace VelkorProject

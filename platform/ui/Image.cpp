/*
 * Keeps the fill amount within 0..1 and cuts the image's screen box down to the filled part.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

float Image::fillAmount() const {
    return Mathf::Clamp01(fillAmount_);
}

void Image::set_fillAmount(float value) {
    fillAmount_ = Mathf::Clamp01(value);
}

void Image::Awake() {
    // Reflection binds the field directly, past the setter's clamp, so a value written that way is
    // brought into range here.
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

Rect Image::FilledScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->GetScreenRect();
    if (type != ImageType::Filled) return r;
    const float f = fillAmount();
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Moving x keeps the right edge fixed: a box 200 wide at fill 0.25 is 50 wide and starts
        // 150 further right.
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) r.y += r.height - h;
        r.height = h;
    }
    // Radial360 matches neither branch and leaves the box whole.
    return r;
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in a file
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount_);
}

}  // namespace velkor

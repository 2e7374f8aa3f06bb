#pragma once
// A sprite (or a plain coloured box when it has none). A Filled image draws only fillAmount of itself:
// Horizontal and Vertical fills grow from the edge named by fillOrigin, Radial360 sweeps around the
// centre starting at fillOrigin, clockwise unless fillClockwise is off.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace velkor {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per fill method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin360 { Bottom, Right, Top, Left };

class Image : public Graphic {
   public:
    std::string sprite;                  // a sprite name under assets/ui; empty draws the colour alone
    ImageType type = ImageType::Simple;  // "imageType" in files, where "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0..1; values outside are clamped when set (and when read, for values written by scripts).
    [[nodiscard]] float fillAmount() const;
    void set_fillAmount(float value);

    // For Horizontal and Vertical fills: the part of the screen box that is drawn (the whole box for
    // Simple images). Radial fills draw a sector of the whole box.
    [[nodiscard]] Rect FilledScreenRect() const;

    void Awake() override;

    static void Reflect(TypeBuilder<Image>& t);

   private:
    float fillAmount_ = 1.0f;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::ImageType, "Simple", "Filled");
VELKOR_ENUM_NAMES(velkor::FillMethod, "Horizontal", "Vertical", "Radial360");

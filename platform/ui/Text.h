#pragma once
// A line or block of text drawn with the UI font, placed in its box by alignment.

#include <string>
#include <string_view>

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"

namespace velkor {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
   public:
    int fontSize = 14;  // canvas units

    // No text is drawn smaller than this many screen pixels, however small the window or the UI
    // scale (an element's own pop-up scale still shrinks it, so animations keep working).
    static constexpr float kMinPixelHeight = 14.0f;
    // The height the glyphs are drawn at on a canvas of this scale factor.
    [[nodiscard]] float PixelSize(float canvasScale) const;
    TextAnchor alignment = TextAnchor::UpperLeft;

    [[nodiscard]] const std::string& text() const { return text_; }
    void set_text(std::string_view value) { text_ = std::string(value); }

    static void Reflect(TypeBuilder<Text>& t);

   private:
    std::string text_;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

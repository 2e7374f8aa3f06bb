/*
 * Applies the minimum glyph height and registers the text fields.
 */
#include "platform/ui/Text.h"

namespace velkor {

// Size 14 at scale 0.5 gives 7 and is raised to 14; zero or negative sizes pass through.
float Text::PixelSize(float canvasScale) const {
    const float authored = static_cast<float>(fontSize) * canvasScale;
    return authored > 0.0f && authored < kMinPixelHeight ? kMinPixelHeight : authored;
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text_).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace velkor

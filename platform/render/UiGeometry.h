#pragma once
// The UI as triangles: walks the canvases in draw order (UiDrawOrder) and turns every enabled Image
// and Text into vertices in screen pixels, grouped into batches that share a texture. No GL here, so
// the layout of what is drawn is testable headless; the renderer uploads and draws the result.
//
// What is drawn per element (all colours are Graphic::DrawColor: colour x state tint x group alpha):
//   Image, Simple                 its box, with its sprite or as a plain colour
//   Image, Filled Horizontal/Vert the part Image::FilledScreenRect gives, the sprite cut to match
//   Image, Filled Radial360       the sector of its box swept from fillOrigin by fillAmount of a turn
//   Text                          glyph quads from the font atlas (see FontAtlas for the layout)
// Elements whose colour is fully transparent are skipped (touch areas of sticks); an image whose
// sprite cannot be loaded draws its plain colour. Buttons, toggles and sliders have no drawing of
// their own: they tint, switch and move their graphics, which are drawn as above.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace velkor {

class FontAtlas;
class Image;
class Text;

struct UiVertex {
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 uv;
    Color color;
};

struct UiBatch {
    std::string sprite;  // the sprite texture; empty: the font atlas (text and plain boxes)
    size_t first = 0;    // first vertex
    size_t count = 0;    // vertices, three per triangle
};

class UiGeometry {
   public:
    // The pixel size of a sprite, or nullopt when it cannot be loaded (drawn as a plain colour).
    using SpriteLookup = std::function<std::optional<Vector2>(const std::string& sprite)>;

    // Rebuilds everything from the current UI of the current runtime.
    void Build(FontAtlas& font, const SpriteLookup& sprites);

    [[nodiscard]] const std::vector<UiVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<UiBatch>& batches() const { return batches_; }
    void Clear();

    // Appenders, also used by Build.
    void AddImage(const Image& image, Rect screenRect, FontAtlas& font, const SpriteLookup& sprites);
    // canvasScale: the canvas's pixels per unit (the minimum text height applies to it);
    // elementScale: the element's own scale below the canvas (pop-ups), applied after.
    void AddText(const Text& text, Rect screenRect, float canvasScale, float elementScale, FontAtlas& font);
    // A box with the whole texture (or the plain-colour texel when `sprite` is empty).
    void AddRect(Rect r, Vector2 uvMin, Vector2 uvMax, Color color, const std::string& sprite);
    // The sector of `r` that starts at `startDegrees` (counter-clockwise from +x, y up) and sweeps
    // `fraction` of a turn, clockwise or not. UVs follow the positions over the whole box.
    void AddRadial(Rect r, float startDegrees, float fraction, bool clockwise, Color color,
                   const std::string& sprite, Vector2 whiteUv);

   private:
    void Begin(const std::string& sprite);
    void Vertex(Vector2 p, Vector2 uv, Color c) { vertices_.push_back({p, uv, c}); }

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<struct GlyphQuad> glyphs_;  // scratch
};

}  // namespace velkor

/*
 * Turns the enabled UI graphics into one list of triangles, split into batches of consecutive
 * vertices that share a sprite name. Build walks the nodes in draw order; AddImage and AddText
 * work out boxes and texture coordinates, and AddRect and AddRadial append the vertices. List
 * order is paint order, so only neighbours with the same sprite can share a batch. An empty sprite
 * name means the font atlas, which lets text and plain boxes batch together. Screen y grows
 * upwards while texture v grows downwards.
 */
#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawOrder.h"

namespace velkor {

namespace {

// Texture coordinates of a point of a box drawn with a whole sprite (sprite row 0 is its top).
Vector2 SpriteUv(Rect box, Vector2 p) {
    // In a box at x = 100 with width 200, a point at x = 150 gets u = 0.25. The bottom edge gets v
    // = 1 and the top edge 0. An empty box gives 0 instead of dividing by zero.
    const float u = box.width > 0.0f ? (p.x - box.x) / box.width : 0.0f;
    const float v = box.height > 0.0f ? 1.0f - (p.y - box.y) / box.height : 0.0f;
    return {u, v};
}

// The box shrunk to the sprite's aspect ratio, centred.
Rect FitAspect(Rect box, Vector2 spriteSize) {
    // Sizes that would divide by zero leave the box as it is. Otherwise the side that is too long
    // shrinks: a square sprite in a 200 x 100 box becomes 100 x 100, moved 50 to the right.
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || box.width <= 0.0f || box.height <= 0.0f) return box;
    const float want = spriteSize.x / spriteSize.y;
    const float have = box.width / box.height;
    Rect r = box;
    if (have > want) {
        r.width = box.height * want;
        r.x = box.x + (box.width - r.width) * 0.5f;
    } else {
        r.height = box.width / want;
        r.y = box.y + (box.height - r.height) * 0.5f;
    }
    return r;
}

// Angles are in degrees, counter-clockwise from the right with y upwards, as AddRadial expects. A
// value outside the enum falls back to the bottom.
float OriginAngle(int fillOrigin) {
    switch (static_cast<Origin360>(fillOrigin)) {
        case Origin360::Bottom:
            return -90.0f;
        case Origin360::Right:
            return 0.0f;
        case Origin360::Top:
            return 90.0f;
        case Origin360::Left:
            return 180.0f;
    }
    return -90.0f;
}

}  // namespace

void UiGeometry::Clear() {
    vertices_.clear();
    batches_.clear();
}

// Call this before adding vertices, since a new batch starts at the current end of the list. The
// caller then raises the batch's count by what it adds. A batch still empty when the sprite
// changes is dropped, so it causes no draw.
void UiGeometry::Begin(const std::string& sprite) {
    if (batches_.empty() || batches_.back().sprite != sprite) {
        if (!batches_.empty() && batches_.back().count == 0) batches_.pop_back();
        batches_.push_back({sprite, vertices_.size(), 0});
    }
}

void UiGeometry::AddRect(Rect r, Vector2 uvMin, Vector2 uvMax, Color color, const std::string& sprite) {
    // Returning before Begin keeps an invisible box from splitting the batch around it.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Begin(sprite);
    const Vector2 p0{r.x, r.y}, p1{r.x + r.width, r.y + r.height};
    // uvMin is the top-left corner, uvMax the bottom-right one.
    const Vector2 bl{uvMin.x, uvMax.y}, br{uvMax.x, uvMax.y}, tr{uvMax.x, uvMin.y}, tl{uvMin.x, uvMin.y};
    Vertex({p0.x, p0.y}, bl, color);
    Vertex({p1.x, p0.y}, br, color);
    Vertex({p1.x, p1.y}, tr, color);
    Vertex({p0.x, p0.y}, bl, color);
    Vertex({p1.x, p1.y}, tr, color);
    Vertex({p0.x, p1.y}, tl, color);
    batches_.back().count += 6;
}

void UiGeometry::AddRadial(Rect r, float startDegrees, float fraction, bool clockwise, Color color,
                           const std::string& sprite, Vector2 whiteUv) {
    // Fans triangles from the centre to the part of the box outline that the sweep covers. Corners
    // inside the sweep become extra outline points; without them the fan would cut straight across
    // the box's corners.
    fraction = Mathf::Clamp01(fraction);
    if (fraction <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float sign = clockwise ? -1.0f : 1.0f;
    const float start = startDegrees * Mathf::Deg2Rad;
    const float sweep = fraction * 2.0f * Mathf::PI;
    // Where a ray from the centre at angle `a` leaves the box.
    auto edge = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        // A ray almost parallel to a pair of sides gets a huge distance, so the other pair
        // decides. With half sizes 50 x 20 at 45 degrees, tx is about 70.7 and ty 28.3, so the ray
        // leaves through the top at (20, 20) from the centre.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    // The outline: the start edge point, the corners passed on the way, the end edge point.
    std::vector<std::pair<float, Vector2>> outline;
    outline.push_back({0.0f, edge(start)});
    const Vector2 corners[4] = {
        {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}, {c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}};
    for (const Vector2& k : corners) {
        // How far the sweep turns before it meets this corner, wrapped into 0 to 2 pi. In a square
        // box, starting at 90 degrees, the top-right corner at 45 is 45 degrees away clockwise and
        // 315 counter-clockwise.
        float t = (std::atan2(k.y - c.y, k.x - c.x) - start) * sign;
        t = std::fmod(t, 2.0f * Mathf::PI);
        if (t < 0.0f) t += 2.0f * Mathf::PI;
        // Corners that coincide with either end are left out, as they would add triangles of no
        // area.
        if (t > 1e-5f && t < sweep - 1e-5f) outline.push_back({t, k});
    }
    outline.push_back({sweep, edge(start + sign * sweep)});
    // The corners were added in a fixed order, not in sweep order. The two end points stay in
    // place, and as both are present the range is valid even with no corner between them.
    std::sort(outline.begin() + 1, outline.end() - 1,
              [](const auto& a, const auto& b) { return a.first < b.first; });

    Begin(sprite);
    auto uv = [&](Vector2 p) { return sprite.empty() ? whiteUv : SpriteUv(r, p); };
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vector2 a = outline[i].second, b = outline[i + 1].second;
        // Counter-clockwise on screen whatever the sweep direction (the UI draws without culling,
        // but keep triangles tidy).
        Vertex(c, uv(c), color);
        if (clockwise) {
            Vertex(b, uv(b), color);
            Vertex(a, uv(a), color);
        } else {
            Vertex(a, uv(a), color);
            Vertex(b, uv(b), color);
        }
        batches_.back().count += 3;
    }
}

void UiGeometry::AddImage(const Image& image, Rect screenRect, FontAtlas& font, const SpriteLookup& sprites) {
    const Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    std::optional<Vector2> spriteSize;
    if (!image.sprite.empty() && sprites) spriteSize = sprites(image.sprite);
    // A sprite the lookup does not know is treated like no sprite: the image is drawn as a plain
    // box in its colour.
    const std::string sprite = spriteSize ? image.sprite : std::string();
    Rect box = screenRect;
    if (spriteSize && image.preserveAspect) box = FitAspect(box, *spriteSize);
    const Vector2 white = font.WhiteUv();

    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
        AddRadial(box, OriginAngle(image.fillOrigin), image.fillAmount(), image.fillClockwise, color, sprite,
                  white);
        return;
    }
    Rect drawn = box;
    if (image.type == ImageType::Filled) {
        // The same cut Image::FilledScreenRect makes, applied to the box as drawn.
        const float f = image.fillAmount();
        if (image.fillMethod == FillMethod::Horizontal) {
            // Filling 0.25 of a box at x = 100 with width 200 leaves a width of 50, at x = 100
            // from the left or x = 250 from the right.
            drawn.width = box.width * f;
            if (image.fillOrigin == static_cast<int>(OriginHorizontal::Right))
                drawn.x = box.x + box.width - drawn.width;
        } else {
            drawn.height = box.height * f;
            if (image.fillOrigin == static_cast<int>(OriginVertical::Top))
                drawn.y = box.y + box.height - drawn.height;
        }
    }
    if (sprite.empty()) {
        AddRect(drawn, white, white, color, sprite);
    } else {
        // Coordinates are taken against the uncut box, so a partial fill crops the sprite instead
        // of squeezing it: a quarter filled from the left shows u from 0 to 0.25.
        AddRect(drawn, SpriteUv(box, {drawn.x, drawn.y + drawn.height}),
                SpriteUv(box, {drawn.x + drawn.width, drawn.y}), color, sprite);
    }
}

void UiGeometry::AddText(const Text& text, Rect screenRect, float canvasScale, float elementScale,
                         FontAtlas& font) {
    const Color color = text.DrawColor();
    if (color.a <= 0.0f || text.text().empty()) return;
    const float pixelSize = text.PixelSize(canvasScale) * elementScale;
    if (pixelSize < 1.0f) return;
    // Scratch storage: the glyphs are used up by the loop below, and nothing carries over to the
    // next text.
    glyphs_.clear();
    font.Layout(text.text(), pixelSize, screenRect, text.alignment, glyphs_);
    for (const GlyphQuad& g : glyphs_) AddRect(g.screen, g.uvMin, g.uvMax, color, std::string());
}

void UiGeometry::Build(FontAtlas& font, const SpriteLookup& sprites) {
    // A wiped atlas invalidates the glyphs placed before the wipe: lay the frame out once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Clear();
        // Laying out text can wipe the atlas, which changes this number and leaves earlier texture
        // coordinates pointing at the wrong glyphs. An unchanged number at the end means the whole
        // frame agrees with the atlas. The second attempt's result is kept either way, which
        // bounds the work per frame.
        const int generation = font.generation();
        UiDrawOrder::ForEach([&](const UiNode& node) {
            const Rect r = node.ScreenRect();
            for (const auto& c : node.object->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                if (auto* image = dynamic_cast<Image*>(g)) {
                    AddImage(*image, r, font, sprites);
                } else if (auto* t = dynamic_cast<Text*>(g)) {
                    AddText(*t, r, node.scaleFactor, node.frame.scale.y, font);
                }
            }
        });
        if (!batches_.empty() && batches_.back().count == 0) batches_.pop_back();
        if (font.generation() == generation) return;
    }
}

}  // namespace velkor

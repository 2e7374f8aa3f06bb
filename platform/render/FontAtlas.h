#pragma once
// The UI font: a TrueType face rasterised on demand (stb_truetype) into one 8-bit coverage atlas,
// and the text layout that turns a string, a size and a box into glyph quads.
//
// Glyphs are baked at a few pixel sizes (every whole size up to 32 px, then steps of about 10%) and
// scaled to the exact size asked for, so text that grows in a pop-up animation does not fill the
// atlas with one set per frame. When the atlas is full it is wiped and `generation()` changes:
// quads made before that point at stale places and must be laid out again.
//
// Layout: lines break at '\n' and, when the box has a width, between words that would overrun it (a
// single word longer than the box stays whole). The block of lines is placed in the box by the
// alignment; lines are one line height apart (ascent - descent + line gap of the face). Text that
// does not fit the box's height overflows it; nothing is clipped. Input is UTF-8; bytes that are not
// valid UTF-8 are read as U+FFFD.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace velkor {

struct GlyphQuad {
    Rect screen;    // pixels, origin bottom-left, y up
    Vector2 uvMin;  // atlas coordinates of the glyph's top-left corner
    Vector2 uvMax;  // and of its bottom-right corner
};

class FontAtlas {
   public:
    static constexpr int kAtlasSize = 1024;
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a .ttf file; false with a message when it is missing or not a font.
    bool Load(const std::string& path, std::string* error);
    [[nodiscard]] bool loaded() const;

    // Appends the quads of `text` drawn `pixelSize` pixels high (the em size) in `box`.
    void Layout(std::string_view text, float pixelSize, Rect box, TextAnchor alignment,
                std::vector<GlyphQuad>& out);
    // The width of each line and the height of the block, as Layout would place them.
    [[nodiscard]] Vector2 Measure(std::string_view text, float pixelSize, float wrapWidth);
    [[nodiscard]] float LineHeight(float pixelSize) const;

    // The coverage pixels, kAtlasSize x kAtlasSize, row 0 first (atlas v = 0).
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    // Rows written since the last call, as [first, last); false when nothing changed.
    bool TakeDirtyRows(int& first, int& last);
    [[nodiscard]] int generation() const;
    // Where a fully covered texel sits, for plain boxes drawn from the same texture as text.
    [[nodiscard]] Vector2 WhiteUv() const;
    // Glyphs baked so far.
    [[nodiscard]] size_t glyphCount() const;

    // UTF-8 to code points.
    [[nodiscard]] static std::vector<char32_t> Decode(std::string_view text);

   private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace velkor

/*
 * Rasterises glyphs on demand into a single-channel atlas and lays text out as quads that sample
 * it. Load reads a font; Measure and Layout share the same line breaking and advances, so measured
 * and drawn text agree. Layout fetches each glyph through Find, which bakes missing ones and, when
 * the atlas is full, wipes it and raises the generation. A caller must therefore compare
 * generation() around its layouts and redo them all if it changed, then upload the rows reported
 * by TakeDirtyRows before drawing.
 */
#include "platform/render/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace velkor {

namespace {

// Blank pixels between glyphs, so sampling at a quad's edge does not pick up a neighbour.
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;  // the fully covered corner at (0, 0)
constexpr float kMinBake = 4.0f;
constexpr float kMaxBake = 200.0f;

// The size glyphs are baked at for a requested size.
int BakeSize(float pixelSize) {
    // Sizes outside the range are baked at its ends, and the quads are scaled to the requested
    // size.
    const float p = std::clamp(pixelSize, kMinBake, kMaxBake);
    if (p <= 32.0f) return static_cast<int>(std::lround(p));
    // Steps of 10% above 32 px: 32, 35, 39, 43, ...
    const float steps = std::round(std::log(p / 32.0f) / std::log(1.1f));
    // Coarse steps let nearby sizes share glyphs. For 40 px, log(1.25) / log(1.1) is about 2.3,
    // rounded to 2, giving 32 * 1.21 = 38.7, baked at 39 and drawn about 2.6% larger.
    return static_cast<int>(std::lround(32.0f * std::pow(1.1f, steps)));
}

// A zero w and h mean the character has nothing to draw, as with a space.
struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // place in the atlas
    int offX = 0, offY = 0;          // bitmap corner from the pen position, y down, baked pixels
};

std::uint64_t Key(char32_t cp, int size) {
    // The size takes the low 16 bits, which is ample since BakeSize stays below 200; 'A' at 32
    // gives 65 * 65536 + 32.
    return (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint64_t>(size);
}

}  // namespace

struct FontAtlas::State {
    // The font library keeps a pointer into these bytes instead of a copy, so they must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // Glyphs are packed left to right on shelves: penX and penY mark the next free place, and
    // shelf is the tallest height on the current row. The start values step past the white block.
    int penX = kWhiteBlock + kPadding, penY = 0, shelf = kWhiteBlock;
    // Rows changed since the last upload, with dirtyLast excluded. The whole atlas counts as
    // changed at first.
    int dirtyFirst = 0, dirtyLast = kAtlasSize;
    int generation = 0;

    // Empties the atlas and restores the white block. All rows become dirty because the old glyphs
    // must vanish from the uploaded copy too. It does not raise the generation; Find and Load do
    // that after calling it.
    void Wipe() {
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        for (int y = 0; y < kWhiteBlock; ++y)
            for (int x = 0; x < kWhiteBlock; ++x)
                pixels[static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(x)] = 255;
        glyphs.clear();
        penX = kWhiteBlock + kPadding;
        penY = 0;
        shelf = kWhiteBlock;
        dirtyFirst = 0;
        dirtyLast = kAtlasSize;
    }

    [[nodiscard]] float Scale(float pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
    }

    // Returns the cached glyph or bakes it now. The reference survives later insertions but not a
    // wipe, so it should not be kept across calls.
    const Glyph& Find(char32_t cp, int size) {
        const std::uint64_t key = Key(cp, size);
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        Glyph g;
        const float scale = Scale(static_cast<float>(size));
        // A character the font lacks yields index 0, the font's missing-glyph shape.
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        g.w = x1 - x0;
        g.h = y1 - y0;
        g.offX = x0;
        g.offY = y0;
        // Glyphs without a bitmap, or too big for the atlas, are cached with zero size: they draw
        // nothing but still advance the pen.
        if (g.w > 0 && g.h > 0 && g.w + 2 * kPadding < kAtlasSize && g.h + 2 * kPadding < kAtlasSize) {
            // No room left on this row: open a shelf below its tallest glyph. After a 20 px high
            // row at 0 the next one starts at 21.
            if (penX + g.w + kPadding > kAtlasSize) {
                penX = kPadding;
                penY += shelf + kPadding;
                shelf = 0;
            }
            if (penY + g.h + kPadding > kAtlasSize) {
                // Full: start again. Quads laid out before this point are stale (see generation).
                Wipe();
                ++generation;
                return Find(cp, size);
            }
            g.x = penX;
            g.y = penY;
            // The atlas width is passed as the row stride, so the bitmap is written directly into
            // its place.
            stbtt_MakeGlyphBitmap(&info,
                                  &pixels[static_cast<size_t>(g.y) * kAtlasSize + static_cast<size_t>(g.x)],
                                  g.w, g.h, kAtlasSize, scale, scale, index);
            penX += g.w + kPadding;
            shelf = std::max(shelf, g.h);
            dirtyFirst = std::min(dirtyFirst, g.y);
            dirtyLast = std::max(dirtyLast, g.y + g.h);
        } else {
            g.w = g.h = 0;
        }
        return glyphs.emplace(key, g).first->second;
    }

    // The distance from this character's pen position to the next one's, including kerning with
    // the next character; zero for next means the end of the line. The result is not rounded.
    [[nodiscard]] float Advance(char32_t cp, char32_t next, float scale) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        float a = static_cast<float>(advance);
        if (next)
            a += static_cast<float>(
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cp), static_cast<int>(next)));
        return a * scale;
    }

    // Breaks text into lines (code points, without the breaking characters).
    std::vector<std::u32string> Lines(std::string_view text, float scale, float wrapWidth) const {
        std::vector<std::u32string> lines;
        const std::vector<char32_t> cps = Decode(text);
        std::u32string line;
        float lineWidth = 0.0f;
        size_t i = 0;
        auto width = [&](const std::u32string& s) {
            float w = 0.0f;
            for (size_t k = 0; k < s.size(); ++k) w += Advance(s[k], k + 1 < s.size() ? s[k + 1] : 0, scale);
            return w;
        };
        // Runs one step past the last character to emit the final line. Empty text therefore gives
        // one empty line, and a trailing newline adds an empty line at the end.
        while (i <= cps.size()) {
            if (i == cps.size() || cps[i] == U'\n') {
                lines.push_back(line);
                line.clear();
                lineWidth = 0.0f;
                ++i;
                continue;
            }
            // The next word and the spaces before it.
            size_t j = i;
            while (j < cps.size() && cps[j] == U' ') ++j;
            while (j < cps.size() && cps[j] != U' ' && cps[j] != U'\n') ++j;
            const std::u32string piece(cps.begin() + static_cast<std::ptrdiff_t>(i),
                                       cps.begin() + static_cast<std::ptrdiff_t>(j));
            const float pieceWidth = width(piece);
            // Breaks only before a word, and never on an empty line, so a word wider than the box
            // stays whole and sticks out. A wrapWidth of zero or less turns wrapping off. The
            // small tolerance keeps text from wrapping in a box of exactly its measured width.
            if (wrapWidth > 0.0f && !line.empty() && lineWidth + pieceWidth > wrapWidth + 0.01f) {
                lines.push_back(line);
                // The spaces at the break go with it.
                size_t k = 0;
                while (k < piece.size() && piece[k] == U' ') ++k;
                line = piece.substr(k);
                lineWidth = width(line);
            } else {
                line += piece;
                lineWidth += pieceWidth;
            }
            i = j;
        }
        return lines;
    }
};

FontAtlas::FontAtlas() : s_(std::make_unique<State>()) {
    // Puts the white block in place at once, so WhiteUv works before any font is loaded.
    s_->Wipe();
}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read font " + path;
        return false;
    }
    // From here the previous font is gone, and a failure below leaves the atlas unloaded. A path
    // that cannot be opened returned earlier and left the old font in use.
    s_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(s_->file.data(), 0);
    if (s_->file.size() < 12 || offset < 0 || !stbtt_InitFont(&s_->info, s_->file.data(), offset)) {
        s_->ok = false;
        if (error) *error = path + ": not a TrueType font";
        return false;
    }
    stbtt_GetFontVMetrics(&s_->info, &s_->ascent, &s_->descent, &s_->lineGap);
    s_->ok = true;
    // Glyph keys do not name the font, so glyphs of the previous one would otherwise be found and
    // reused. The new generation tells callers that their quads are stale.
    s_->Wipe();
    ++s_->generation;
    return true;
}

bool FontAtlas::loaded() const {
    return s_->ok;
}

float FontAtlas::LineHeight(float pixelSize) const {
    if (!s_->ok) return 0.0f;
    // Descent is negative in font units, so subtracting it adds the part below the baseline.
    // Ascent 1900, descent -500 and no gap at 2048 units per em make 2400 units, or 18.75 px at
    // size 16.
    return static_cast<float>(s_->ascent - s_->descent + s_->lineGap) * s_->Scale(pixelSize);
}

Vector2 FontAtlas::Measure(std::string_view text, float pixelSize, float wrapWidth) {
    if (!s_->ok || pixelSize <= 0.0f) return {};
    const float scale = s_->Scale(pixelSize);
    float widest = 0.0f;
    const auto lines = s_->Lines(text, scale, wrapWidth);
    for (const auto& line : lines) {
        float w = 0.0f;
        for (size_t k = 0; k < line.size(); ++k)
            w += s_->Advance(line[k], k + 1 < line.size() ? line[k + 1] : 0, scale);
        widest = std::max(widest, w);
    }
    // Empty text still measures one line high, with zero width.
    return {widest, LineHeight(pixelSize) * static_cast<float>(lines.size())};
}

// Appends to out without clearing it. If the atlas is wiped midway it returns with only part of
// the text laid out, and quads already in out may point at replaced pixels.
void FontAtlas::Layout(std::string_view text, float pixelSize, Rect box, TextAnchor alignment,
                       std::vector<GlyphQuad>& out) {
    if (!s_->ok || pixelSize <= 0.0f || text.empty()) return;
    const int bake = BakeSize(pixelSize);
    // Advances use the requested size and only the bitmaps use the baked one, so the choice of
    // bake size does not alter line breaks.
    const float scale = s_->Scale(pixelSize);
    const float k = pixelSize / static_cast<float>(bake);  // baked pixels to drawn pixels
    const float lineHeight = LineHeight(pixelSize);
    const auto lines = s_->Lines(text, scale, box.width);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());

    // Relies on TextAnchor listing three columns for each row from the top: value 5 gives column 2
    // and row 1, middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    // y points up, so top is the upper edge of the text block. For a box from 0 to 100 and a block
    // 40 high, it is 100 for upper, 70 for middle and 40 for lower.
    float top = box.y + box.height;
    if (row == 1) top = box.y + (box.height + blockHeight) * 0.5f;
    if (row == 2) top = box.y + blockHeight;
    const float ascent = static_cast<float>(s_->ascent) * scale;
    // Whole pixels keep unscaled glyphs sharp.
    const bool snap = std::fabs(k - 1.0f) < 1e-3f;

    for (size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& line = lines[li];
        float width = 0.0f;
        for (size_t i = 0; i < line.size(); ++i)
            width += s_->Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, scale);
        float x = box.x;
        if (column == 1) x = box.x + (box.width - width) * 0.5f;
        if (column == 2) x = box.x + box.width - width;
        float baseline = top - ascent - lineHeight * static_cast<float>(li);
        if (snap) {
            x = std::round(x);
            baseline = std::round(baseline);
        }
        for (size_t i = 0; i < line.size(); ++i) {
            // Taken before Find, which may wipe the atlas and so invalidate the quads already
            // emitted.
            const int generation = s_->generation;
            const Glyph& g = s_->Find(line[i], bake);
            if (generation != s_->generation) return;  // the atlas was wiped: the caller lays out again
            if (g.w > 0) {
                const float x0 = (snap ? std::round(x) : x) + static_cast<float>(g.offX) * k;
                // Bitmap offsets count downwards while the screen counts upwards: an offY of -12
                // puts the top edge 12 baked pixels above the baseline.
                const float yTop = baseline - static_cast<float>(g.offY) * k;
                GlyphQuad q;
                q.screen = {x0, yTop - static_cast<float>(g.h) * k, static_cast<float>(g.w) * k,
                            static_cast<float>(g.h) * k};
                // Row g.y is the top of the glyph, so uvMin belongs to the upper edge of the
                // screen rectangle although that rectangle starts at its bottom.
                q.uvMin = {static_cast<float>(g.x) / kAtlasSize, static_cast<float>(g.y) / kAtlasSize};
                q.uvMax = {static_cast<float>(g.x + g.w) / kAtlasSize,
                           static_cast<float>(g.y + g.h) / kAtlasSize};
                out.push_back(q);
            }
            // The pen keeps its fraction and is rounded separately for each glyph, so rounding
            // errors do not add up along the line.
            x += s_->Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, scale);
        }
    }
}

const std::vector<std::uint8_t>& FontAtlas::pixels() const {
    return s_->pixels;
}

bool FontAtlas::TakeDirtyRows(int& first, int& last) {
    // Returns false and leaves first and last untouched when nothing changed. Otherwise last is
    // one past the final changed row.
    if (s_->dirtyFirst >= s_->dirtyLast) return false;
    first = s_->dirtyFirst;
    last = s_->dirtyLast;
    // An inverted range means clean; the min and max in Find then set it from the next baked
    // glyph. The caller has to upload the rows it took, as they are not reported again.
    s_->dirtyFirst = kAtlasSize;
    s_->dirtyLast = 0;
    return true;
}

int FontAtlas::generation() const {
    return s_->generation;
}

Vector2 FontAtlas::WhiteUv() const {
    // The middle of the white block, 2 pixels in from each side, so filtering blends in covered
    // pixels only.
    const float c = (kWhiteBlock * 0.5f) / kAtlasSize;
    return {c, c};
}

size_t FontAtlas::glyphCount() const {
    return s_->glyphs.size();
}

// Decodes UTF-8, turning each byte that starts no valid sequence into U+FFFD and resuming at the
// next one, so damaged text never stops the layout. The bytes C3 A9 give (0x03 << 6) | 0x29 =
// U+00E9.
std::vector<char32_t> FontAtlas::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            // A stray continuation byte, or a lead byte that UTF-8 does not use.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checks that all continuation bytes lie within the text before the loop reads them; a
        // sequence cut off at the end is invalid.
        bool good = i + static_cast<size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; good && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not valid either.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused, and its two
        // bytes become two replacement characters.
        if (!good || cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace velkor

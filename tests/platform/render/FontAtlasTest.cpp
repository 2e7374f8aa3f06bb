/*
 * Checks how FontAtlas turns UTF-8 text into placed glyph quads and baked atlas pixels. The layout
 * tests share a fixture that loads the default font afresh for each test, so glyph counts, dirty
 * rows and the generation start from a known state and then depend on the order of Lay calls
 * within that test. The decoding and failed-load tests need no installed font and stand on their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/FontAtlas.h"

using namespace velkor;

namespace {

class FontLayout : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string error;
        // Skipping in SetUp also keeps the test body from running, so a machine without the font
        // reports skipped tests instead of failures.
        if (!font.Load(FontAtlas::kDefaultFont, &error))
            GTEST_SKIP() << error << " (install fonts-dejavu-core)";
    }
    // The box around every quad laid out.
    static Rect Bounds(const std::vector<GlyphQuad>& quads) {
        // The corners start inside out so that the first quad sets both. An empty list would give
        // back that inverted box, so callers need at least one quad.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const GlyphQuad& q : quads) {
            lo = {std::min(lo.x, q.screen.x), std::min(lo.y, q.screen.y)};
            hi = {std::max(hi.x, q.screen.x + q.screen.width), std::max(hi.y, q.screen.y + q.screen.height)};
        }
        return Rect::FromCorners(lo, hi);
    }
    std::vector<GlyphQuad> Lay(const std::string& text, float size, Rect box,
                               TextAnchor a = TextAnchor::UpperLeft) {
        // A new vector per call, so the result holds the quads of this text alone.
        std::vector<GlyphQuad> out;
        font.Layout(text, size, box, a, out);
        return out;
    }
    FontAtlas font;
};

TEST(FontAtlasDecode, ReadsUtf8AndReplacesBrokenBytes) {
    // Each byte that can't be part of a valid sequence becomes its own U+FFFD: two bytes cut short
    // give two marks, an encoded surrogate gives three. The rupee case splits its literal before
    // the 5 because a hex escape takes every hex digit that follows, so an unsplit one would read
    // the 5 as part of the last byte.
    const struct {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xE2\x82\xB9"
         "5",
         U"\u20B95"},                             // rupee sign, three bytes
        {"\xF0\x9F\x8F\xB9", U"\U0001F3F9"},      // four bytes
        {"a\xFFz", U"a\uFFFDz"},                  // not a lead byte
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& c : cases) {
        const std::vector<char32_t> got = FontAtlas::Decode(c.in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.in;
    }
}

TEST_F(FontLayout, EveryAlignmentPlacesTheTextInItsPartOfTheBox) {
    const Rect box{100, 200, 600, 300};
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        const auto quads = Lay("Hello", 40, box, static_cast<TextAnchor>(a));
        ASSERT_EQ(quads.size(), 5u);
        const Rect r = Bounds(quads);
        EXPECT_GE(r.x, box.x - 1);
        EXPECT_LE(r.x + r.width, box.x + box.width + 1);
        EXPECT_GE(r.y, box.y - 12);  // descenders of the last line may dip below a lower edge
        EXPECT_LE(r.y + r.height, box.y + box.height + 1);
        const float cx = r.center().x, cy = r.center().y;
        // The anchors run row by row from the top left. For a = 5 this gives column 2 and row 1,
        // so the text's centre is expected near x = 100 + 200 * 2.5 = 600 and y = 500 - 100 * 1.5
        // = 350. The row is subtracted because y grows upwards, and the tolerance is half a cell.
        const int column = a % 3, row = a / 3;
        const float thirdW = box.width / 3, thirdH = box.height / 3;
        EXPECT_NEAR(cx, box.x + thirdW * (static_cast<float>(column) + 0.5f), thirdW / 2) << "column";
        EXPECT_NEAR(cy, box.y + box.height - thirdH * (static_cast<float>(row) + 0.5f), thirdH / 2) << "row";
    }
}

TEST_F(FontLayout, SizeScalesTheGlyphsAndTheirSpacing) {
    const Rect box{0, 0, 2000, 400};
    const Rect small = Bounds(Lay("WAVE", 30, box));
    const Rect large = Bounds(Lay("WAVE", 60, box));
    EXPECT_NEAR(large.width / small.width, 2.0f, 0.12f);
    EXPECT_NEAR(large.height / small.height, 2.0f, 0.12f);
    const Vector2 measured = font.Measure("WAVE", 60, 0);
    EXPECT_NEAR(measured.x, large.width, 60 * 0.2f);
    // The measured height comes from the line height, not from the glyph boxes, so one line of
    // capitals still measures a full line.
    EXPECT_FLOAT_EQ(measured.y, font.LineHeight(60));
}

TEST_F(FontLayout, LinesBreakAtNewlinesAndBetweenWordsThatOverrunTheBox) {
    const float size = 40;
    const float line = font.LineHeight(size);
    // Three explicit lines: three rows of quads, one line height apart.
    const auto rows = Lay("A\nA\nA", size, {0, 0, 1000, 500});
    // Five characters give three quads because a newline makes none. The rows hold the same
    // letter, so the gap between their quads is exactly the line step, and later rows have the
    // smaller y.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].screen.y - rows[1].screen.y, line, 0.5f);
    EXPECT_NEAR(rows[1].screen.y - rows[2].screen.y, line, 0.5f);

    // "one two three" in a box two words wide wraps once; the words stay whole.
    const float twoWords = font.Measure("one two", size, 0).x;
    // The two extra pixels leave room for "one two" but not for "three". The wrapped width is that
    // of the longer first line, and the space at the break does not add to it.
    const Vector2 wrapped = font.Measure("one two three", size, twoWords + 2);
    EXPECT_NEAR(wrapped.y, 2 * line, 0.01f);
    EXPECT_NEAR(wrapped.x, twoWords, 1.0f);
    // A word longer than the box is not cut.
    EXPECT_NEAR(font.Measure("unbreakable", size, 10).y, line, 0.01f);
    // Without a width there is no wrapping at all.
    EXPECT_NEAR(font.Measure("one two three", size, 0).y, line, 0.01f);
}

TEST_F(FontLayout, GlyphsAreBakedOncePerSizeStepAndTheirPixelsAreInTheAtlas) {
    const Rect box{0, 0, 1000, 200};
    Lay("abc", 24, box);
    const size_t baked = font.glyphCount();
    EXPECT_EQ(baked, 3u);
    // The same three letters in another order: a count that rose here would mean glyphs were keyed
    // by more than character and bake size.
    Lay("cab", 24, box);
    EXPECT_EQ(font.glyphCount(), baked) << "the same glyphs at the same size are reused";
    // 61 and 62 px share a bake size above 32 px; 24 and 25 do not.
    Lay("a", 61, box);
    const size_t after61 = font.glyphCount();
    Lay("a", 62, box);
    EXPECT_EQ(font.glyphCount(), after61);
    Lay("a", 25, box);
    EXPECT_EQ(font.glyphCount(), after61 + 1);

    // Each quad's atlas area holds coverage.
    for (const GlyphQuad& q : Lay("Ok", 48, box)) {
        int covered = 0;
        // Texture coordinates times the atlas size give texel bounds, the upper ones exclusive.
        // The pixels are one byte per texel, row after row, hence the index y * size + x.
        const int x0 = static_cast<int>(q.uvMin.x * FontAtlas::kAtlasSize),
                  x1 = static_cast<int>(q.uvMax.x * FontAtlas::kAtlasSize);
        const int y0 = static_cast<int>(q.uvMin.y * FontAtlas::kAtlasSize),
                  y1 = static_cast<int>(q.uvMax.y * FontAtlas::kAtlasSize);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (font.pixels()[static_cast<size_t>(y) * FontAtlas::kAtlasSize + static_cast<size_t>(x)] >
                    128)
                    ++covered;
        EXPECT_GT(covered, 10);
    }
    int first = 0, last = 0;
    // Taking the range also clears it, which is why the second call reports nothing. It has to
    // come after the Lay calls above, whose bakes marked the rows.
    ASSERT_TRUE(font.TakeDirtyRows(first, last));
    EXPECT_LT(first, last);
    EXPECT_FALSE(font.TakeDirtyRows(first, last)) << "nothing new since the last upload";
    // The plain-box texel is fully covered.
    const Vector2 w = font.WhiteUv();
    EXPECT_EQ(font.pixels()[static_cast<size_t>(w.y * FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize +
                            static_cast<size_t>(w.x * FontAtlas::kAtlasSize)],
              255);
}

TEST_F(FontLayout, AFullAtlasStartsAgainAndSaysSo) {
    const int generation = font.generation();
    // Large glyphs of many sizes fill 1024 x 1024 quickly.
    std::string alphabet;
    for (char c = 'A'; c <= 'Z'; ++c) alphabet += c;
    int rounds = 0;
    // The size grows by 9 each round, from 120 up to 471 at most, so that new glyphs keep filling
    // the atlas. The limit of 40 rounds turns an atlas that never starts over into a failed check
    // below instead of an endless loop.
    while (font.generation() == generation && rounds < 40) {
        Lay(alphabet, 120.0f + static_cast<float>(rounds) * 9.0f, {0, 0, 100000, 400});
        ++rounds;
    }
    EXPECT_NE(font.generation(), generation);
    // Laying out again after the wipe works and bakes afresh.
    EXPECT_EQ(Lay("Z", 40, {0, 0, 100, 100}).size(), 1u);
}

TEST(FontAtlasLoad, AMissingOrBrokenFileIsAnErrorAndLaysOutNothing) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // A text file rather than a font: it can be opened where it exists but not parsed, and the
    // atlas must stay unloaded either way. Layout then has to leave the list empty.
    EXPECT_FALSE(font.Load("/etc/hostname", &error));
    EXPECT_FALSE(font.loaded());
    std::vector<GlyphQuad> out;
    font.Layout("text", 20, {0, 0, 100, 100}, TextAnchor::UpperLeft, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace

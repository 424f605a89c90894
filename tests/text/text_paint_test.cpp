/*
 * Paints text runs onto small in-memory canvases and checks the pixels one by one. A font comes
 * from realize, a TextRun turns CP932 bytes into that font's glyphs, and paint_text draws the run
 * at a position, within a clip, and returns the rectangle it touched. Except in the channel test,
 * a canvas is first filled with one known value, so pixels that still hold it count as left alone.
 * Several tests compare two canvases that were drawn in different ways but must agree.
 */
#include "core/base/cp932.h"
#include "core/text/font_cache.h"
#include "core/text/text_painter.h"
#include "core/text/text_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"

namespace kivo::text {
namespace {

using testing_support::Canvas;

constexpr std::uint32_t sentinel = 0x00123456; // the canvas before drawing
// The same colour as sentinel in Rgb form; the two have to change together, because one test
// paints this colour and expects sentinel's pixels.
constexpr Rgb sentinel_rgb{0x12, 0x34, 0x56};
constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

std::shared_ptr<const Font> font_of(const std::string& face_utf8, int height,
                                    Smoothing smoothing = Smoothing::antialiased) {
    FontDescription description;
    description.height = height;
    description.smoothing = smoothing;
    description.face_cp932 = cp932::from_utf8(face_utf8);
    auto font = realize(description);
    EXPECT_NE(font, nullptr);
    return font;
}

struct Sample {
    const char* name;
    std::string face_utf8;
    int height;
    std::string text_utf8;
};

// The texts programs draw: the score caption in the first face of the framework's table
// at size 32, the Japanese menu and dialog texts, the frame-rate text in the system face.
const std::vector<Sample> samples = {
    {"score_mincho_32", "ＭＳ 明朝", 32, "SCORE"},
    {"score_arial_black_32", "Arial Black", 32, "SCORE"},
    {"fullscreen_gothic_16", "ＭＳ ゴシック", 16, "フルスクリーン(F1)"},
    {"fullscreen_p_gothic_32", "ＭＳ Ｐゴシック", -32, "フルスクリーン(F1)"},
    {"version_ui_gothic_12", "MS UI Gothic", -12, "バージョン　0.01"},
    {"caption_mincho_24", "ＭＳ 明朝", 24, "警告"},
    {"frame_rate_default", "", 0, "0060[fps]"},
};

class TextBox : public testing::TestWithParam<Sample> {
  protected:
    void SetUp() override {
        font = font_of(GetParam().face_utf8, GetParam().height);
        ASSERT_NE(font, nullptr);
        bytes = cp932::from_utf8(GetParam().text_utf8);
        run = std::make_unique<TextRun>(*font, bytes);
        canvas.fill_raw(sentinel);
    }
    Rect cell_at(Point p) const { return {p.x, p.y, run->width(), run->height()}; }

    // The run points to glyphs of the font, so the font must outlive it; the members are declared
    // in that order and destroyed in reverse.
    std::shared_ptr<const Font> font;
    std::string bytes;
    std::unique_ptr<TextRun> run;
    Canvas canvas{400, 80};
};

TEST_P(TextBox, GlyphsStayInsideTheCell) {
    const Point at{13, 7};
    const Rect touched =
        paint_text(canvas.view(), canvas.bounds(), at, *run, {white, black, false});
    const Rect drawn = canvas.changed_box(sentinel);
    const Rect cell = cell_at(at);
    ASSERT_FALSE(drawn.is_empty());
    // An intersection equal to its first rectangle means that rectangle lies inside the other. So
    // the ink must be inside the cell, and the returned rectangle may be larger than the ink but
    // must cover it.
    EXPECT_EQ(drawn.intersected(cell), drawn) << "drawn " << drawn << " cell " << cell;
    EXPECT_EQ(touched.intersected(drawn), drawn) << "touched " << touched;
    // The text fills its cell: ink reaches near both ends and most of the height.
    EXPECT_LE(drawn.left() - cell.left(), 3);
    // The right side is allowed more blank, growing with the text: a run 80 wide may end 80 / 8 +
    // 3 = 13 pixels short, against 3 on the left.
    EXPECT_LE(cell.right() - drawn.right(), run->width() / 8 + 3);
    EXPECT_GE(drawn.height, run->height() / 2);
}

TEST_P(TextBox, OpaqueFillsExactlyTheCell) {
    const Point at{5, 11};
    // White and this blue both have a blue channel of 255, so no blend of the two can come out as
    // the sentinel, whose blue is 0x56.
    paint_text(canvas.view(), canvas.bounds(), at, *run, {white, {0, 0, 255}, true});
    const Rect cell = cell_at(at);
    EXPECT_EQ(canvas.changed_box(sentinel), cell);
    // changed_box gives only the outer bounds, so each pixel is looked at to rule out holes.
    for (int y = cell.top(); y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            ASSERT_NE(canvas.raw(x, y), sentinel) << x << ',' << y;
}

// A transparent background leaves every pixel the glyphs do not cover: the same as an
// opaque background in the canvas's own color.
TEST_P(TextBox, TransparentLeavesTheBackground) {
    Canvas opaque(400, 80);
    opaque.fill_raw(sentinel);
    // The background passed here is black, not the canvas colour, so it would show if the
    // transparent path used it.
    paint_text(canvas.view(), canvas.bounds(), {3, 3}, *run, {white, black, false});
    paint_text(opaque.view(), opaque.bounds(), {3, 3}, *run, {white, sentinel_rgb, true});
    EXPECT_TRUE(canvas.same_pixels(opaque));
}

TEST_P(TextBox, CachedGlyphsDrawTheSamePixels) {
    paint_text(canvas.view(), canvas.bounds(), {2, 2}, *run, {white, black, false});
    Canvas again(400, 80);
    again.fill_raw(sentinel);
    // The fixture still holds its font, so the cache has to hand back that very object, with the
    // glyphs the first drawing left in it.
    const auto same_font = font_of(GetParam().face_utf8, GetParam().height);
    EXPECT_EQ(same_font.get(), font.get());
    paint_text(again.view(), again.bounds(), {2, 2}, TextRun(*same_font, bytes),
               {white, black, false});
    EXPECT_TRUE(canvas.same_pixels(again));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextBox, testing::ValuesIn(samples),
                         [](const auto& test) { return std::string(test.param.name); });

// Drawing with a clip, or partly off the target, gives exactly the unclipped drawing inside
// and nothing outside.
class Clipping : public testing::Test {
  protected:
    void SetUp() override {
        font = font_of("ＭＳ ゴシック", 24);
        bytes = cp932::from_utf8("フルスクリーン(F1)");
        run = std::make_unique<TextRun>(*font, bytes);
    }
    std::shared_ptr<const Font> font;
    std::string bytes;
    std::unique_ptr<TextRun> run;
};

TEST_F(Clipping, ClipCutsAtEveryEdge) {
    const Point at{20, 10};
    Canvas reference(300, 50);
    reference.fill_raw(sentinel);
    paint_text(reference.view(), reference.bounds(), at, *run, {white, {90, 0, 0}, true});
    const Rect cell{at.x, at.y, run->width(), run->height()};
    struct ClipCase {
        const char* name;
        Rect clip;
    };
    const ClipCase clips[] = {
        {"left", Rect::from_edges(cell.left() + 7, 0, 300, 50)},
        {"right", Rect::from_edges(0, 0, cell.right() - 9, 50)},
        {"top", Rect::from_edges(0, cell.top() + 5, 300, 50)},
        {"bottom", Rect::from_edges(0, 0, 300, cell.bottom() - 6)},
        {"inside",
         Rect::from_edges(cell.left() + 3, cell.top() + 3, cell.right() - 3, cell.bottom() - 3)},
        {"one_pixel", {cell.left() + 30, cell.top() + 12, 1, 1}},
        {"empty", {cell.left() + 10, cell.top() + 10, 0, 5}},
        {"outside", {0, 0, cell.left(), 50}},
        {"negative_size", {40, 20, -10, -10}},
    };
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.name);
        Canvas canvas(300, 50);
        canvas.fill_raw(sentinel);
        const Rect touched = paint_text(canvas.view(), c.clip, at, *run, {white, {90, 0, 0}, true});
        // The expected region is the clip cut to the canvas; a clip of no or negative size gives
        // an empty one, and then no pixel may change.
        const Rect clip = c.clip.intersected(canvas.bounds());
        if (!touched.is_empty()) {
            EXPECT_EQ(touched.intersected(clip), touched);
        }
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool inside = !clip.is_empty() && clip.contains({x, y});
                ASSERT_EQ(canvas.raw(x, y), inside ? reference.raw(x, y) : sentinel)
                    << x << ',' << y;
            }
    }
}

TEST_F(Clipping, TargetEdgesCutTheText) {
    // The reference is drawn with a margin around a window the size of the small target.
    constexpr int margin = 60, width = 70, height = 16;
    struct EdgeCase {
        const char* name;
        Point at; // in the small target
    };
    const EdgeCase edges[] = {
        {"left", {-25, 0}}, {"right", {40, 0}},     {"top", {0, -9}},
        {"bottom", {0, 7}}, {"corner", {-13, -11}}, {"past_everything", {-500, 300}},
    };
    for (const EdgeCase& c : edges) {
        SCOPED_TRACE(c.name);
        // In the left case the text is at -25, 0 in the target and at 35, 60 in the 190 by 136
        // reference, so the column where the target cuts it lies well inside the reference and
        // cuts nothing there.
        Canvas reference(width + 2 * margin, height + 2 * margin);
        reference.fill_raw(sentinel);
        paint_text(reference.view(), reference.bounds(), {c.at.x + margin, c.at.y + margin}, *run,
                   {white, {0, 90, 0}, true});
        Canvas canvas(width, height);
        canvas.fill_raw(sentinel);
        // The clip reaches from -1000 to 2000, far past the target, so the cutting is left to the
        // target's own edges.
        paint_text(canvas.view(), {-1000, -1000, 3000, 3000}, c.at, *run,
                   {white, {0, 90, 0}, true});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(canvas.raw(x, y), reference.raw(x + margin, y + margin)) << x << ',' << y;
    }
}

TEST_F(Clipping, FarPositionsDrawNothing) {
    // At INT_MAX the right edge, position plus width, no longer fits in an int; INT_MIN puts the
    // text as far off on the other side. The result must still be an empty rectangle.
    for (Point at : {Point{INT_MAX, 0}, Point{INT_MIN, 0}, Point{0, INT_MAX}, Point{0, INT_MIN},
                     Point{INT_MAX - 10, INT_MAX - 10}}) {
        SCOPED_TRACE(testing::Message() << at.x << ',' << at.y);
        Canvas canvas(40, 20);
        canvas.fill_raw(sentinel);
        EXPECT_TRUE(
            paint_text(canvas.view(), canvas.bounds(), at, *run, {white, black, true}).is_empty());
        EXPECT_TRUE(canvas.changed_box(sentinel).is_empty());
    }
}

// Every format shows the same text: its pixels agree with the 32-bit drawing within what
// the format can hold. Palette formats take a pixel as text or leave it.
TEST(TextFormats, EveryFormatDrawsTheSameText) {
    const auto font = font_of("ＭＳ 明朝", 32);
    const TextRun run(*font, "SCORE");
    Canvas reference(120, 40);
    reference.fill_raw(0);
    paint_text(reference.view(), reference.bounds(), {4, 4}, run, {white, black, false});

    struct FormatCase {
        const char* name;
        PixelFormat format;
        // A 5-bit channel moves in steps of 255 / 31, about 8, so 12 is a step and a half; 8-bit
        // channels get 1 for rounding. Palette rows leave the loop body before it is used.
        int tolerance;
    };
    const FormatCase cases[] = {
        {"rgb565", formats::rgb565, 12},
        {"rgb555", formats::rgb555, 12},
        {"bgr24", formats::bgr24, 1},
        {"bgr565", {16, 0x001F, 0x07E0, 0xF800, 0}, 12},
        {"xbgr8888", {32, 0x0000FF, 0x00FF00, 0xFF0000, 0}, 1},
        {"indexed8", formats::indexed8, 0},
        {"indexed4", formats::indexed4, 0},
        {"indexed1", formats::indexed1, 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 40, c.format);
        canvas.fill_raw(0);
        paint_text(canvas.view(), canvas.bounds(), {4, 4}, run, {white, black, false});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) {
                const Rgb want = reference.rgb(x, y), got = canvas.rgb(x, y);
                // White on black is grey, so the red channel stands for the coverage. Reference
                // values of 97 to 159 are not checked: at 128 the pixel may be text or not.
                if (c.format.is_indexed()) {
                    // Each pixel is text (white) or not; clear coverage decides.
                    if (want.r >= 160) {
                        ASSERT_EQ(got, white) << x << ',' << y;
                    } else if (want.r <= 96) {
                        ASSERT_EQ(got, black) << x << ',' << y;
                    }
                    continue;
                }
                ASSERT_NEAR(got.r, want.r, c.tolerance) << x << ',' << y;
                ASSERT_NEAR(got.g, want.g, c.tolerance) << x << ',' << y;
                ASSERT_NEAR(got.b, want.b, c.tolerance) << x << ',' << y;
            }
    }
}

// Blending mixes each channel on its own: text in one channel over a background in
// another leaves the third untouched and never overflows into a neighbour.
TEST(TextFormats, BlendingKeepsChannelsApart) {
    const auto font = font_of("ＭＳ ゴシック", 32);
    const TextRun run(*font, "SCORE");
    for (PixelFormat format : {formats::rgb565, formats::xrgb8888, formats::rgb555}) {
        SCOPED_TRACE(format.bits_per_pixel);
        Canvas canvas(120, 40, format);
        // The canvas is not filled first: an opaque background writes the whole cell, and the
        // loops read only the cell.
        paint_text(canvas.view(), canvas.bounds(), {2, 2}, run, {{255, 0, 0}, {0, 0, 255}, true});
        for (int y = 2; y < 2 + run.height(); ++y)
            for (int x = 2; x < 2 + run.width(); ++x) {
                const Rgb p = canvas.rgb(x, y);
                ASSERT_EQ(p.g, 0) << x << ',' << y;
                // At half coverage red and blue are about 128 each. In a 5-bit channel both may
                // round down to 123, giving 246, which is 9 short of 255 and within 24.
                ASSERT_NEAR(p.r + p.b, 255, 24) << x << ',' << y;
            }
    }
}

TEST(TextSmoothing, CrispTextHasOnlyTheTextColor) {
    const auto font = font_of("ＭＳ ゴシック", 16, Smoothing::crisp);
    const TextRun run(*font, cp932::from_utf8("警告 SCORE"));
    Canvas canvas(200, 30);
    canvas.fill_raw(sentinel);
    paint_text(canvas.view(), canvas.bounds(), {1, 1}, run, {white, black, false});
    // Without this count a drawing of nothing would pass, since untouched pixels are accepted.
    int text_pixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = canvas.raw(x, y);
            ASSERT_TRUE(p == sentinel || p == 0xFFFFFF) << std::hex << p;
            text_pixels += p == 0xFFFFFF;
        }
    EXPECT_GT(text_pixels, 50);
}

// A lead byte at the very end of the text (the last byte of its allocation, so that the
// address sanitizer sees a read past it) draws the replacement glyph and stops.
TEST(TextRunBytes, TruncatedTextDrawsAReplacementGlyph) {
    const auto font = font_of("ＭＳ ゴシック", 16);
    // Held in a plain array of two bytes, because std::string would put a terminator after the
    // lead byte and a read past the text would go unseen.
    auto bytes = std::make_unique<char[]>(2);
    bytes[0] = 'A';
    bytes[1] = '\x82';
    const TextRun run(*font, std::string_view(bytes.get(), 2));
    // The A is one byte and 0x82 starts a two-byte character whose second byte is not there, so
    // two glyphs come out.
    ASSERT_EQ(run.glyphs().size(), 2u);
    const Glyph& replacement = font->glyph(cp932::replacement_character);
    EXPECT_EQ(run.glyphs()[1].glyph, &replacement);
    EXPECT_GT(replacement.width, 0) << "the replacement glyph shows";
    EXPECT_EQ(run.width(), font->glyph(U'A').advance + replacement.advance);
}

// Two threads rendering the same new glyphs at once get what one thread gets.
TEST(TextThreads, ConcurrentDrawingMatchesSingleThreaded) {
    // No other test here asks for height 27, so the glyphs are first needed by the threads
    // themselves.
    const auto font = font_of("ＭＳ Ｐゴシック", 27);
    const std::string texts[] = {cp932::from_utf8("フルスクリーン(F1)"),
                                 cp932::from_utf8("フレームレート"), "SCORE 0123456789",
                                 cp932::from_utf8("バージョン　0.01")};
    constexpr int thread_count = 4;
    std::vector<std::unique_ptr<Canvas>> canvases;
    for (int i = 0; i < thread_count; ++i)
        canvases.push_back(std::make_unique<Canvas>(400, 40));
    {
        // The threads are joined when this vector goes out of scope, which has to happen before
        // the canvases are compared.
        std::vector<std::jthread> threads;
        for (int i = 0; i < thread_count; ++i)
            threads.emplace_back([&, i] {
                for (int round = 0; round < 20; ++round) {
                    Canvas& canvas = *canvases[i];
                    canvas.fill_raw(sentinel);
                    // Thread i starts with text i and moves on by one each round, so different
                    // threads need the same glyphs.
                    const TextRun run(*font, texts[(i + round) % 4]);
                    paint_text(canvas.view(), canvas.bounds(), {1, 1}, run, {white, black, false});
                }
            });
    }
    for (int i = 0; i < thread_count; ++i) {
        Canvas expected(400, 40);
        expected.fill_raw(sentinel);
        // Round 19 is the last one drawn: thread 1 ends with text (1 + 19) % 4 = 0.
        paint_text(expected.view(), expected.bounds(), {1, 1}, TextRun(*font, texts[(i + 19) % 4]),
                   {white, black, false});
        EXPECT_TRUE(canvases[i]->same_pixels(expected)) << i;
    }
}

} // namespace
} // namespace kivo::text

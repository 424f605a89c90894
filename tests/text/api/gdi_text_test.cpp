/*
 * Runs the GDI text calls against a pixel buffer the test owns and checks return values, measured
 * sizes and the pixels that come out. The fixture fills the buffer with a marker value, wraps it
 * in a draw target and opens a device context on that target. Text drawn through the context lands
 * in the buffer, and the touched rectangle comes back through the target, so a test can compare
 * what was measured, drawn and reported. The context goes before the fonts that were selected into
 * it.
 */
#include "platform/gdi.h"
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../canvas.h"
#include "core/base/cp932.h"
#include "core/gdi/device_context.h"
#include "core/gdi/draw_target.h"

namespace kivo::text {
namespace {

using testing_support::Canvas;

// Splits into red 2, green 17 and blue 20, so it equals none of the black, white and pure blue
// used for drawing.
constexpr std::uint32_t sentinel = 0x1234; // an RGB565 pixel no drawing here produces

// Pixels owned by the test, drawn on through a device context; records what GDI reports.
class CanvasTarget : public gdi::DrawTarget {
  public:
    explicit CanvasTarget(Canvas& canvas) : m_canvas(canvas) {}
    PixelView pixels() override { return m_canvas.view(); }
    void changed(Rect dirty) override { reported.push_back(dirty); }
    // Grows in call order and is not emptied between draws, so tests read back() for the latest
    // one.
    std::vector<Rect> reported;

  private:
    Canvas& m_canvas;
};

class GdiText : public testing::Test {
  protected:
    void SetUp() override {
        canvas.fill_raw(sentinel);
        target = std::make_shared<CanvasTarget>(canvas);
        dc = gdi::create_target_dc(target, {0, 0}, canvas.bounds());
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        // The context goes first, because a font should not be deleted while it is still selected
        // into one.
        gdi::destroy_target_dc(dc);
        for (HFONT font : fonts)
            DeleteObject(font);
    }

    // Makes a font the way the framework's text drawing does, and selects it.
    void use_font(const std::string& face_utf8, int height) {
        // The literals are UTF-8, but the A call takes the face name as code page bytes.
        const std::string face = cp932::from_utf8(face_utf8);
        HFONT font = CreateFontA(height, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FF_ROMAN | DEFAULT_PITCH, face.c_str());
        ASSERT_NE(font, nullptr);
        // Stored before it is selected, so TearDown deletes the font even when the selection
        // fails. A failed ASSERT here leaves only this helper; the calling test goes on.
        fonts.push_back(font);
        ASSERT_NE(SelectObject(dc, font), nullptr);
    }
    SIZE extent(const std::string& bytes) {
        // Starts at -1 so that a call that writes nothing cannot pass for a text of zero size.
        SIZE size{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, bytes.data(), static_cast<int>(bytes.size()), &size));
        return size;
    }

    // Declared before the target, which keeps a reference to it, so that it is destroyed after the
    // target.
    Canvas canvas{640, 80, formats::rgb565};
    std::shared_ptr<CanvasTarget> target;
    HDC dc = nullptr;
    std::vector<HFONT> fonts;
};

TEST_F(GdiText, NewContextHasTheDefaultTextState) {
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST_F(GdiText, SettersReturnThePreviousValue) {
    EXPECT_EQ(SetTextColor(dc, RGB(255, 255, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(255, 255, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    // 3 is neither TRANSPARENT (1) nor OPAQUE (2): the call returns 0 and the mode stays as it
    // was.
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST_F(GdiText, CallsOnAHandleThatIsNoContextFail) {
    gdi::destroy_target_dc(dc);
    const HDC gone = dc;
    // Cleared so that TearDown does not destroy the same context a second time.
    dc = nullptr;
    SIZE size{};
    TEXTMETRICA metrics{};
    // Clears any earlier error, so the code read below comes from the TextOutA call.
    SetLastError(0);
    EXPECT_FALSE(TextOutA(gone, 0, 0, "A", 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetTextExtentPoint32A(gone, "A", 1, &size));
    EXPECT_FALSE(GetTextMetricsA(gone, &metrics));
    EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(gone), CLR_INVALID);
    EXPECT_EQ(SetBkColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(gone), CLR_INVALID);
    EXPECT_EQ(SetBkMode(gone, OPAQUE), 0);
    EXPECT_EQ(GetBkMode(gone), 0);
    EXPECT_TRUE(canvas.changed_box(sentinel).is_empty());
}

TEST_F(GdiText, BadTextArgumentsAreRefused) {
    SIZE size{};
    EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 3));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "abc", -1));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 2, &size));
    // A null pointer is refused only when the count asks for bytes to be read; with count 0 both
    // calls succeed.
    EXPECT_TRUE(TextOutA(dc, 0, 0, nullptr, 0));
    EXPECT_TRUE(GetTextExtentPoint32A(dc, nullptr, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_TRUE(canvas.changed_box(sentinel).is_empty());
}

// The framework writes "SCORE" at (100, 0) in the first face of its table at size 32 and
// the frame-rate text in the context's own font; each lands in its measured box.
TEST_F(GdiText, TextLandsInItsMeasuredBox) {
    struct Case {
        const char* name;
        const char* face_utf8; // null: the context's default font
        // Positive asks for a cell height, negative for a character height without the internal
        // leading.
        int height;
        std::string text_utf8;
        POINT at;
    };
    const Case cases[] = {
        {"score", "ＭＳ 明朝", 32, "SCORE", {100, 0}},
        {"menu_text", "ＭＳ Ｐゴシック", -16, "フルスクリーン(F1)", {7, 30}},
        {"frame_rate", nullptr, 0, "0060[fps]", {520, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.fill_raw(sentinel);
        if (c.face_utf8) use_font(c.face_utf8, c.height);
        // Leaves the background alone, so the changed pixels are those of the glyphs and not a
        // filled box.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        const std::string bytes = cp932::from_utf8(c.text_utf8);
        const SIZE size = extent(bytes);
        // Only a positive height equals the measured cy; a negative one gives a taller cell.
        if (c.height > 0) {
            EXPECT_EQ(size.cy, c.height);
        }
        ASSERT_TRUE(TextOutA(dc, c.at.x, c.at.y, bytes.data(), static_cast<int>(bytes.size())));
        const Rect box{c.at.x, c.at.y, size.cx, size.cy};
        const Rect drawn = canvas.changed_box(sentinel);
        ASSERT_FALSE(drawn.is_empty());
        // The intersection equals `drawn` only if no drawn pixel lies outside the measured box.
        EXPECT_EQ(drawn.intersected(box), drawn) << drawn << " in " << box;
        // Catches a measurement far wider than the glyphs: for a cx of 80, at least 60 columns
        // must be spanned.
        EXPECT_GE(drawn.width, size.cx * 3 / 4);
        ASSERT_FALSE(target->reported.empty());
        EXPECT_EQ(target->reported.back().intersected(drawn), drawn);
    }
}

TEST_F(GdiText, OpaqueModeFillsTheMeasuredBox) {
    use_font("ＭＳ ゴシック", 24);
    // A new context is already OPAQUE with black text, so glyphs and background both come out
    // black and every pixel of the box differs from the sentinel.
    SetBkColor(dc, RGB(0, 0, 0));
    const std::string bytes = cp932::from_utf8("警告");
    const SIZE size = extent(bytes);
    ASSERT_TRUE(TextOutA(dc, 10, 5, bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(canvas.changed_box(sentinel), (Rect{10, 5, size.cx, size.cy}));
}

// The extent of a text is the sum of its pieces' extents, so measuring part of a line and
// drawing the rest after it lines up.
TEST_F(GdiText, ExtentsAddUp) {
    use_font("MS UI Gothic", -12);
    const std::string whole = cp932::from_utf8("バージョン　0.01");
    const std::string head = cp932::from_utf8("バージョン"), tail = cp932::from_utf8("　0.01");
    // The comparison is exact, so kerning across the cut or rounding once per call could break it.
    EXPECT_EQ(extent(whole).cx, extent(head).cx + extent(tail).cx);
    EXPECT_EQ(extent(whole).cy, extent(head).cy);
}

// A context's origin moves what it draws and its clip cuts it.
TEST_F(GdiText, ContextOriginAndClipApply) {
    gdi::destroy_target_dc(dc);
    // Given in canvas coordinates and not moved by the origin: x 50 to 90, y 10 to 22. The text
    // starts at (30+15, 4+2) = (45, 6), left of and above the clip, and its box must reach past
    // the far edges to cover it.
    const Rect clip{50, 10, 40, 12};
    dc = gdi::create_target_dc(target, {30, 4}, clip);
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutA(dc, 15, 2, "SCORE", 5));
    EXPECT_EQ(canvas.changed_box(sentinel), clip); // the opaque box covers the whole clip
    ASSERT_FALSE(target->reported.empty());
    EXPECT_EQ(target->reported.back(), clip);
}

TEST_F(GdiText, MetricsFollowTheHeight) {
    use_font("ＭＳ ゴシック", 32);
    TEXTMETRICA cell{};
    ASSERT_TRUE(GetTextMetricsA(dc, &cell));
    EXPECT_EQ(cell.tmHeight, 32);
    EXPECT_EQ(cell.tmAscent + cell.tmDescent, 32);
    EXPECT_EQ(cell.tmCharSet, SHIFTJIS_CHARSET);
    use_font("ＭＳ ゴシック", -32);
    TEXTMETRICA character{};
    ASSERT_TRUE(GetTextMetricsA(dc, &character));
    // With -32 the cell is 32 plus the internal leading, and the next check needs that leading to
    // be above zero for this face.
    EXPECT_EQ(character.tmHeight - character.tmInternalLeading, 32);
    EXPECT_GT(character.tmHeight, 32);
    EXPECT_EQ(extent("A").cy, character.tmHeight);
}

// A face name that fills the whole array with no NUL is read to the array's end only.
TEST_F(GdiText, FaceNameWithoutNulIsBounded) {
    // On the heap because lfFaceName is the last member: a read past the array also leaves the
    // allocation, where the address sanitizer can catch it.
    auto font = std::make_unique<LOGFONTA>();
    std::memset(font.get(), 0, sizeof(LOGFONTA));
    font->lfHeight = 20;
    std::memset(font->lfFaceName, 'x', LF_FACESIZE);
    HFONT made = CreateFontIndirectA(font.get());
    ASSERT_NE(made, nullptr);
    fonts.push_back(made);
    LOGFONTA described{};
    ASSERT_EQ(GetObjectA(made, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.lfHeight, 20);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(GdiText, WildFontSizesAreLimited) {
    // INT_MIN has no positive counterpart in an int, so a plain negation of the height would
    // overflow. The font must still be made, with its character height held to 1024 or less.
    HFONT font =
        CreateFontA(INT_MIN, INT_MIN, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "");
    ASSERT_NE(font, nullptr);
    fonts.push_back(font);
    ASSERT_NE(SelectObject(dc, font), nullptr);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_LE(metrics.tmHeight - metrics.tmInternalLeading, 1024);
    EXPECT_TRUE(TextOutA(dc, 0, 0, "W", 1));
}

// A text that ends in a lead byte, at the end of its allocation, draws its replacement
// glyph and reads nothing after it.
TEST_F(GdiText, TruncatedTextIsReadOnlyToCount) {
    auto bytes = std::make_unique<char[]>(3);
    // Copies three bytes and leaves out the literal's NUL, so nothing follows the lead byte 0x83
    // in the allocation.
    std::memcpy(bytes.get(), "AB\x83", 3);
    SIZE whole{}, head{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, bytes.get(), 3, &whole));
    ASSERT_TRUE(GetTextExtentPoint32A(dc, bytes.get(), 2, &head));
    // The lone lead byte must add width of its own, which shows that it is measured and not
    // dropped.
    EXPECT_GT(whole.cx, head.cx);
    EXPECT_TRUE(TextOutA(dc, 0, 0, bytes.get(), 3));
}

} // namespace
} // namespace kivo::text

// Drawing with the platform's pixel rules: filled rectangles leave out their right and
// bottom edges, lines leave out their end point, pixels convert to and from every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gdi_fixture.h"

namespace kivo::test {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

constexpr COLORREF white = 0xFFFFFF;
// A COLORREF has red in its low byte, so this is 0x0000FF, while a color table entry for the same
// red is 0xFF0000.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
const Layout xrgb{"xrgb8888", 32, 0, 0, 0};

// Gives each test a white canvas of 40 by 30 pixels at 32 bits. A test draws on it and compares
// the list of pixels that took a color with the list it expects, so a missing pixel and an extra
// one both fail.
class Drawing : public ::testing::Test {
  protected:
    static constexpr int width = 40, height = 30;
    Drawing() : canvas(width, height, xrgb) { canvas.fill(white); }

    // The list comes in row order, top to bottom and left to right. Vectors compare element by
    // element, so an expected list must have the same order.
    Pixels colored(COLORREF color) { return pixels_of(canvas.dc(), width, height, color); }

    // Selects a pen for the rest of the test.
    void use_pen(int pen_width, COLORREF color) {
        HPEN pen = CreatePen(PS_SOLID, pen_width, color);
        ASSERT_NE(pen, nullptr);
        HGDIOBJ old = SelectObject(canvas.dc(), pen);
        // Only the first call sees the context's own pen; later calls get back one of the pens
        // made here, which must not be restored at the end.
        if (!first_pen) first_pen = old;
        // Replaced pens are kept too and deleted together in TearDown, so a test may call this
        // repeatedly.
        pens.push_back(pen);
    }
    void TearDown() override {
        // The original pen goes back first, because deleting a selected pen only defers the
        // deletion. The canvas is still alive here, as members are destroyed after TearDown.
        if (first_pen) SelectObject(canvas.dc(), first_pen);
        for (HPEN pen : pens)
            EXPECT_TRUE(DeleteObject(pen));
    }

    DibDc canvas;
    std::vector<HPEN> pens;
    HGDIOBJ first_pen = nullptr;
};

// Lists the pixels row by row, the order colored() uses, so the result compares without sorting.
// The right and bottom limits are left out: block(10, 10, 5, 3) covers x 10 to 14 and y 10 to 12.
Pixels block(int x, int y, int w, int h) {
    Pixels out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            out.emplace_back(i, j);
    return out;
}

TEST_F(Drawing, FillRectLeavesOutRightAndBottomEdges) {
    HBRUSH brush = CreateSolidBrush(red);
    RECT r{10, 10, 15, 13};
    EXPECT_EQ(FillRect(canvas.dc(), &r, brush), 1);
    EXPECT_EQ(colored(red), block(10, 10, 5, 3));
    DeleteObject(brush);
}

TEST_F(Drawing, FillRectWithHollowBrushOrEmptyRectDrawsNothing) {
    RECT r{10, 10, 15, 13};
    FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    HBRUSH brush = CreateSolidBrush(red);
    // Left is greater than right and top greater than bottom; the rectangle counts as empty and is
    // not turned round.
    RECT backwards{15, 13, 10, 10};
    FillRect(canvas.dc(), &backwards, brush);
    EXPECT_TRUE(colored(red).empty());
    DeleteObject(brush);
}

TEST_F(Drawing, PolylineFrameCoversExactlyTheBorderPixels) {
    use_pen(1, red);
    const int x = 10, y = 10, w = 5, h = 3;
    // Runs down the left side, along the bottom, up the right side and back along the top. The
    // first point is repeated to close the frame: the end point left out by the last segment was
    // already drawn as the start of the first.
    POINT frame[] = {{x, y}, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y}, {x, y}};
    ASSERT_TRUE(Polyline(canvas.dc(), frame, 5));
    Pixels expected;
    for (auto p : block(x, y, w, h))
        if (p.first == x || p.first == x + w - 1 || p.second == y || p.second == y + h - 1)
            expected.push_back(p);
    // The 5 by 3 block has 15 pixels, of which 3 are interior.
    EXPECT_EQ(expected.size(), 12u);
    EXPECT_EQ(colored(red), expected);
}

struct LineCase {
    const char* name;
    POINT from, to;
    Pixels expected; // in row order
};

// Adds the parameter through WithParamInterface because Drawing already derives from Test. The
// class name hides the GDI function of the same name in this namespace, hence the :: before the
// calls.
class LineTo : public Drawing, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTo, LeavesTheEndPointOut) {
    const LineCase& c = GetParam();
    use_pen(1, red);
    POINT previous;
    MoveToEx(canvas.dc(), c.from.x, c.from.y, &previous);
    EXPECT_TRUE(::LineTo(canvas.dc(), c.to.x, c.to.y));
    Pixels expected = c.expected;
    // The cases list pixels in the order the line visits them, so a leftward or upward line runs
    // against row order. Sorting by y and then x matches colored().
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    EXPECT_EQ(colored(red), expected);
    POINT now;
    GetCurrentPositionEx(canvas.dc(), &now);
    // The position moves to the end point exactly, although that pixel was not drawn.
    EXPECT_EQ(now.x, c.to.x);
    EXPECT_EQ(now.y, c.to.y);
}

// The slanted cases fix the rounding: from (0, 0) to (2, 5), x grows by 0.4 a row, giving 0, 0.4,
// 0.8, 1.2, 1.6, which round to 0, 0, 1, 1, 2. A line of zero length draws nothing, since its only
// pixel is the end point, and a clipped line keeps the pixels it would have had unclipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTo,
    ::testing::Values(
        LineCase{"horizontal",
                 {0, 0},
                 {10, 0},
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        LineCase{"leftwards", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        LineCase{"vertical", {3, 1}, {3, 5}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        LineCase{"upwards", {3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}}},
        LineCase{"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"antidiagonal", {4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        LineCase{"steep", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"one_pixel", {7, 7}, {8, 7}, {{7, 7}}},
        LineCase{"zero_length", {7, 7}, {7, 7}, {}},
        LineCase{"clipped_left_edge", {-5, 3}, {2, 3}, {{0, 3}, {1, 3}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Drawing, LineFarOutsideIsClippedWithoutWalkingIt) {
    use_pen(1, red);
    // Each coordinate fits in 32 bits, but the distance of 4000000000 does not fit in a signed
    // 32-bit value, and stepping over it pixel by pixel would take billions of steps.
    MoveToEx(canvas.dc(), -2000000000, 5, nullptr);
    ::LineTo(canvas.dc(), 2000000000, 5);
    EXPECT_EQ(colored(red), block(0, 5, width, 1));
}

TEST_F(Drawing, NullPenDrawsNoLineButMovesThePosition) {
    // Selected directly and not through use_pen, so TearDown knows nothing of it; the stock pen is
    // put back by hand at the end.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    ::LineTo(canvas.dc(), 10, 0);
    // Black is the color of the pen a new context holds, so any black pixel would mean the null
    // pen had not taken effect.
    EXPECT_TRUE(colored(0).empty());
    POINT now;
    GetCurrentPositionEx(canvas.dc(), &now);
    EXPECT_EQ(now.x, 10);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST_F(Drawing, WidePenCoversItsWidthWithRoundEnds) {
    for (int pen_width : {2, 3, 4, 5}) {
        SCOPED_TRACE(pen_width);
        // Clears what the previous width drew, which would otherwise be counted again.
        canvas.fill(white);
        use_pen(pen_width, red);
        MoveToEx(canvas.dc(), 10, 15, nullptr);
        ::LineTo(canvas.dc(), 30, 15);
        // Column 20, far from both ends: exactly pen_width rows.
        int rows = 0;
        for (int y = 0; y < height; ++y)
            rows += GetPixel(canvas.dc(), 20, y) == red;
        EXPECT_EQ(rows, pen_width);
        // The end point is drawn (round caps), and the cap reaches past it.
        EXPECT_EQ(GetPixel(canvas.dc(), 30, 15), red);
        // Probes the start cap. Width 5 is checked at (8, 15) and width 3 at (9, 15). An even
        // width has no middle row, so its probe moves up one: (9, 14) for width 4 and (10, 14) for
        // width 2.
        EXPECT_EQ(GetPixel(canvas.dc(), 10 - (pen_width - 1) / 2, 15 - (pen_width % 2 == 0)), red);
        // The cap must end before a full pen width past the end point.
        EXPECT_EQ(GetPixel(canvas.dc(), 30 + pen_width, 15), white);
    }
}

TEST_F(Drawing, WideFrameKeepsItsCornersFilled) {
    use_pen(3, red);
    POINT frame[] = {{10, 10}, {10, 19}, {19, 19}, {19, 10}, {10, 10}};
    Polyline(canvas.dc(), frame, 5);
    // Each 3 by 3 block around a corner must be solid. A pixel such as (9, 9) lies beyond the
    // straight part of both sides that meet there, so it depends on the round ends or the join.
    for (POINT corner : {POINT{10, 10}, POINT{19, 10}, POINT{10, 19}, POINT{19, 19}}) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(GetPixel(canvas.dc(), corner.x + dx, corner.y + dy), red);
    }
    // Polyline draws a closed path but does not fill it.
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), white);
}

TEST_F(Drawing, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    use_pen(1, red);
    HBRUSH brush = CreateSolidBrush(blue);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(Rectangle(canvas.dc(), 5, 5, 10, 9));
    // The box covers x 5 to 9 and y 5 to 8; a one-pixel outline leaves a 3 by 2 interior.
    EXPECT_EQ(colored(blue), block(6, 6, 3, 2));
    // Two full rows of 5 and two columns of 2 between them make 14, which with the 6 blue pixels
    // fills the 20 of the box.
    EXPECT_EQ(colored(red).size(), 2u * 5 + 2u * 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 5), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 9), white);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

// Circle tests: the shapes must stay inside the box (right and bottom left out), touch
// each of its edges, and be mirror-symmetric.
class Circles : public Drawing {
  protected:
    static constexpr int left = 5, top = 4, right = 25, bottom = 24; // r = 10 around (15, 14)

    // A failed ASSERT in here ends only this helper, and the calling test goes on. The pixels may
    // come in any order, since lookups use the set.
    void expect_inside_box_touching_edges(const Pixels& pixels) {
        ASSERT_FALSE(pixels.empty());
        // The limits start outside the canvas on the wrong side, so the first pixel replaces them.
        int min_x = width, max_x = -1, min_y = height, max_y = -1;
        std::set<std::pair<int, int>> set(pixels.begin(), pixels.end());
        for (auto [x, y] : pixels) {
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
            // The last column is right - 1, so x mirrors to 29 - x: column 5 pairs with 24. For
            // rows it is 27 - y, pairing 4 with 23.
            EXPECT_TRUE(set.count({left + right - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(set.count({x, top + bottom - 1 - y})) << x << "," << y;
        }
        EXPECT_EQ(min_x, left);
        EXPECT_EQ(max_x, right - 1);
        EXPECT_EQ(min_y, top);
        EXPECT_EQ(max_y, bottom - 1);
    }
};

TEST_F(Circles, ArcWithBothRadialsAtOnePointDrawsTheWholeOutline) {
    use_pen(1, red);
    EXPECT_TRUE(Arc(canvas.dc(), left, top, right, bottom, 0, 0, 0, 0));
    Pixels outline = colored(red);
    expect_inside_box_touching_edges(outline);
    // A thin closed curve: every pixel has exactly two 8-neighbours on it, or three
    // where the curve turns a corner.
    std::set<std::pair<int, int>> set(outline.begin(), outline.end());
    for (auto [x, y] : outline) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                neighbours += (dx || dy) && set.count({x + dx, y + dy});
        // Fewer than two would mean a gap or a loose end, more than three a thickened spot.
        EXPECT_GE(neighbours, 2) << x << "," << y;
        EXPECT_LE(neighbours, 3) << x << "," << y;
    }
    // Nothing inside.
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 14), white);
}

TEST_F(Circles, ArcDrawsCounterclockwiseFromStartToEnd) {
    use_pen(1, red);
    // From the radial towards the right to the one towards the top: the upper right quarter.
    Arc(canvas.dc(), left, top, right, bottom, 30, 14, 15, 0);
    for (auto [x, y] : colored(red)) {
        // The box has an even size, so its center falls between columns 14 and 15 and between rows
        // 13 and 14; the bounds allow the pixel just across it.
        EXPECT_GE(x, 14) << x << "," << y;
        EXPECT_LE(y, 14) << x << "," << y;
    }
    // The center lies between pixels: row 13 is above it, row 14 below.
    EXPECT_EQ(GetPixel(canvas.dc(), right - 1, 13), red);
    EXPECT_EQ(GetPixel(canvas.dc(), right - 1, 14), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 15, top), red);
    EXPECT_EQ(GetPixel(canvas.dc(), left, 13), white);
}

TEST_F(Circles, EllipseIsTheArcOutlineFilledWithTheBrush) {
    use_pen(1, red);
    Arc(canvas.dc(), left, top, right, bottom, 0, 0, 0, 0);
    // Taken before the canvas is cleared, so that the ellipse's outline can be compared with it
    // pixel for pixel.
    Pixels outline = colored(red);
    canvas.fill(white);
    HBRUSH brush = CreateSolidBrush(blue);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(Ellipse(canvas.dc(), left, top, right, bottom));
    EXPECT_EQ(colored(red), outline);
    Pixels inside = colored(blue);
    EXPECT_FALSE(inside.empty());
    Pixels all = inside;
    all.insert(all.end(), outline.begin(), outline.end());
    expect_inside_box_touching_edges(all);
    // Filled without holes: every row of the shape is one run.
    for (int y = top; y < bottom; ++y) {
        // Counts the changes from white to drawn along the row. A hole would give 2, a missing row
        // 0.
        int runs = 0;
        bool in = false;
        for (int x = 0; x < width; ++x) {
            bool on = GetPixel(canvas.dc(), x, y) != white;
            runs += on && !in;
            in = on;
        }
        EXPECT_EQ(runs, 1) << "row " << y;
    }
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

TEST_F(Circles, FilledCircleInOneColorLikeTheGraphicsLayerDrawsIt) {
    use_pen(1, red);
    // Pen and brush share the color, so outline and interior are counted as one shape.
    HBRUSH brush = CreateSolidBrush(red);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    Ellipse(canvas.dc(), left, top, right, bottom);
    // The area of a circle of radius 10 is about 314 pixels; the tolerance of 20 leaves room for
    // rounding at the rim, while the full box would be 400.
    Pixels disc = colored(red);
    expect_inside_box_touching_edges(disc);
    // Close to the area of a circle of radius 10.
    EXPECT_NEAR(static_cast<double>(disc.size()), 314.0, 20.0);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

TEST_F(Circles, WidePenCircleIsARingAroundTheThinOutline) {
    use_pen(1, red);
    Arc(canvas.dc(), left, top, right, bottom, 0, 0, 0, 0);
    Pixels thin = colored(red);
    canvas.fill(white);
    // The thin pen stays in the fixture's list until TearDown; only the selection changes.
    use_pen(3, red);
    Arc(canvas.dc(), left, top, right, bottom, 0, 0, 0, 0);
    Pixels ring = colored(red);
    std::set<std::pair<int, int>> set(ring.begin(), ring.end());
    for (auto p : thin)
        EXPECT_TRUE(set.count(p)) << p.first << "," << p.second;
    // A pen three wide should cover nearly three times the thin curve; more than twice is enough
    // to show it widened.
    EXPECT_GT(ring.size(), 2 * thin.size());
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 14), white);
}

TEST_F(Drawing, ShapesOverTheEdgesDrawOnlyTheInsidePart) {
    use_pen(3, red);
    HBRUSH brush = CreateSolidBrush(blue);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    // Centered at (-5, -5) with radius 25, so only its lower right part reaches the canvas.
    Ellipse(canvas.dc(), -30, -30, 20, 20);
    Rectangle(canvas.dc(), 30, 20, 100, 100);
    // A radius of 1000000 around the origin puts the curve far from the canvas, so it must leave
    // no mark despite the huge coordinates.
    Arc(canvas.dc(), -1000000, -1000000, 1000000, 1000000, 0, 0, 0, 0);
    POINT far[] = {{-100000, -100000}, {100000, 100000}};
    // Drawn last, so the diagonal lies on top of the ellipse's blue at (0, 0).
    Polyline(canvas.dc(), far, 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), red);   // on the long diagonal
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 10), blue); // inside the ellipse
    EXPECT_EQ(GetPixel(canvas.dc(), width - 1, height - 1), blue);
    EXPECT_EQ(GetPixel(canvas.dc(), 30, height - 1), red); // the rectangle's left edge
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

// SetPixel returns the color the format holds; GetPixel reads it back the same way.
struct PixelCase {
    const char* name;
    Layout layout;
    COLORREF asked;
    // The asked color after rounding to the format's levels and widening back to 8 bits a channel.
    COLORREF held;
};

class PixelRoundTrip : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelRoundTrip, SetPixelReturnsWhatGetPixelReads) {
    const PixelCase& c = GetParam();
    DibDc dib(4, 4, c.layout);
    EXPECT_EQ(SetPixel(dib.dc(), 1, 2, c.asked), c.held);
    EXPECT_EQ(GetPixel(dib.dc(), 1, 2), c.held);
    // SetPixelV reports only success, so the stored color has to be read back separately.
    EXPECT_TRUE(SetPixelV(dib.dc(), 3, 3, c.asked));
    EXPECT_EQ(GetPixel(dib.dc(), 3, 3), c.held);
}

const Layout l565{"rgb565", 16, 0xF800, 0x07E0, 0x001F};
// Zero masks select BI_RGB, which at 16 bits means 5-5-5.
const Layout l555{"rgb555", 16, 0, 0, 0};
const Layout l24{"bgr24", 24, 0, 0, 0};
const Layout l32{"xrgb8888", 32, 0, 0, 0};

// The rounded cases work out by channel: 0x12 becomes level 2 of 31 and reads back as 0x10, and
// 0x56 becomes level 10, read as 0x52. Green 0x34 is level 13 of 63 in 5-6-5, read as 0x34, but
// level 6 of 31 in 5-5-5, read as 0x31. In the palette case the high byte 1 marks the value as a
// palette index, and entry 13 is red.
INSTANTIATE_TEST_SUITE_P(
    Formats, PixelRoundTrip,
    ::testing::Values(PixelCase{"exact24", l24, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
                      PixelCase{"exact32", l32, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
                      PixelCase{"nearest565", l565, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x52)},
                      PixelCase{"nearest555", l555, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x31, 0x52)},
                      PixelCase{"white565", l565, white, white},
                      PixelCase{"white555", l555, white, white},
                      PixelCase{"magenta565", l565, RGB(255, 0, 255), RGB(255, 0, 255)},
                      PixelCase{"palette_index32", l32, 0x0100000D, RGB(255, 0, 0)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PixelMemory, SixteenBitWhiteIs7FFFInBiRgbAndFFFFIn565) {
    DibDc dib555(2, 1, l555), dib565(2, 1, l565);
    SetPixelV(dib555.dc(), 0, 0, white);
    SetPixelV(dib565.dc(), 0, 0, white);
    std::uint16_t v555, v565;
    std::memcpy(&v555, dib555.bits(), 2);
    std::memcpy(&v565, dib565.bits(), 2);
    // The three 5-bit channels fill 15 bits, and the top bit stays clear.
    EXPECT_EQ(v555, 0x7FFF);
    EXPECT_EQ(v565, 0xFFFF);
}

TEST(PixelMemory, OutsideTheBitmapPixelsAreInvalid) {
    // Valid positions are x 0 to 3 and y 0 to 2, so the points probe just past each side. The
    // INT32_MAX point catches an offset computed before the range check, as it would overflow.
    DibDc dib(4, 3, l32);
    for (POINT p :
         {POINT{-1, 0}, POINT{0, -1}, POINT{4, 0}, POINT{0, 3}, POINT{INT32_MAX, INT32_MAX}}) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(GetPixel(dib.dc(), p.x, p.y), CLR_INVALID);
        EXPECT_EQ(SetPixel(dib.dc(), p.x, p.y, white), CLR_INVALID);
        EXPECT_FALSE(SetPixelV(dib.dc(), p.x, p.y, white));
    }
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(PixelMemory, IndexedBitmapsTakeTheNearestPaletteColor) {
    DibInfo info = dib_info(8, -2, 8);
    info.header.biClrUsed = 3;
    info.colors[0] = 0x000000;
    info.colors[1] = 0xFF0000; // RGBQUAD: red in the third byte
    info.colors[2] = 0x0000F0;
    DibDc dib(info);
    // Red differs by 5, 10 and 10, far closer than black or dark blue. The call returns the
    // palette's color, not the one asked for.
    EXPECT_EQ(SetPixel(dib.dc(), 0, 0, RGB(250, 10, 10)), RGB(255, 0, 0));
    EXPECT_EQ(dib.bits()[0], 1);
    // The nearest entry is the blue of 0xF0, so that is what comes back for 0xFF.
    EXPECT_EQ(SetPixel(dib.dc(), 1, 0, RGB(0, 0, 255)), RGB(0, 0, 0xF0));
    // An index past the short palette reads black.
    dib.bits()[2] = 200;
    EXPECT_EQ(GetPixel(dib.dc(), 2, 0), RGB(0, 0, 0));
}

} // namespace
} // namespace kivo::test

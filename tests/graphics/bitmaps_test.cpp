// BMP files into sprite surfaces and BG1, bitmaps onto surfaces and back, the key colors
// and the fill with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <testing/ddraw_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Also the key a surface reports when none has been stored for it, so the tests below compare with
// it to show that a key was not taken.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 24-bit bottom-up BMP file: the left half red, the right half green, its top row blue.
std::string WriteBmp(const std::string& name, int width, int height) {
    // The folder is made once, on the first call, and shared by every file written in this
    // process. Tests therefore use distinct names, since a repeated name overwrites the earlier
    // file.
    static const std::string folder = [] {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kivo-graphics-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 + 3) &
    // ~3 makes 16.
    const int stride = (width * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header. The vector starts zeroed,
    // so header fields not set below, compression among them, and the row padding stay 0.
    std::vector<unsigned char> file(54 + static_cast<size_t>(stride * height));
    // Writes the value low byte first, as BMP headers require, whatever the byte order or
    // alignment of the host.
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height marks the rows as stored from the bottom up, which the row loop below has
    // to match.
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    for (int row = 0; row < height; ++row) {
        // At a height of 50, file row 0 holds picture row 49 and file row 49 holds picture row 0,
        // the blue one.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // The top row is tested first, so it is blue across both halves. At a width of 100,
            // columns 0 to 49 are red and 50 to 99 green.
            const COLORREF c = y == 0 ? kBlue : x < width / 2 ? kRed : kGreen;
            unsigned char* p = &file[54 + static_cast<size_t>(row * stride + x * 3)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    const std::string path = folder + "/" + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

// Runs the body as the program's main and expects exit code 0. Bodies may capture locals of the
// test by reference, because this returns only after RunProgram has.
void RunScript(const std::function<void(GraphicsApp&)>& body) {
    GraphicsApp app;
    app.main = body;
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

bool SameRect(RECT a, RECT b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SpriteBitmaps, LoadIntoTheSurfaceItsDibAndItsKey) {
    const std::string file = WriteBmp("sprite.bmp", 100, 50);
    RunScript([&](GraphicsApp& self) {
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(file.c_str(), kGreen, 2), RECT{0, 0, 100, 50}));
        EXPECT_EQ(self.ReadPixel(10, 10, 2), kRed);
        EXPECT_EQ(self.ReadPixel(60, 10, 2), kGreen);
        // Row 0 is the only blue one, so this fails if the picture is loaded upside down.
        EXPECT_EQ(self.ReadPixel(10, 0, 2), kBlue);
        // Column 100 is the first past the picture; the surface keeps its black there.
        EXPECT_EQ(self.ReadPixel(100, 10, 2), RGB(0, 0, 0));
        EXPECT_EQ(self.GetKeyColor(2), kGreen);
        // The DIB holds the picture too (24 bits, top-down, blue green red).
        const auto* dib = static_cast<const unsigned char*>(self.GetSpriteBits(2));
        // The DIB is 640 pixels wide at 3 bytes each, so row 10, column 60 starts at byte 19380,
        // and the 1 added picks its green byte.
        EXPECT_EQ(dib[(10 * 640 + 60) * 3 + 1], 255);
        // Green is the key now: a keyed blit leaves the right half out.
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
        self.DrawSprite(0, 0, 100, 50, 0, 0, 2, 0, 0, 0);
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(60, 10, XDRAW_BACK), kBlue);
    });
}

// A sprite surface whose device context cannot be had is not drawn on; its DIB, its key
// color and the rectangle returned are as for any other load.
TEST(SpriteBitmaps, ASurfaceWithoutADeviceContextStillGetsItsDibAndKey) {
    namespace ddraw = kivo::testing::ddraw;
    const std::string file = WriteBmp("nodc.bmp", 100, 50);
    RunScript([&](GraphicsApp& self) {
        ddraw::fail(ddraw::FailingCall::device_context);
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(file.c_str(), kGreen, 2), RECT{0, 0, 100, 50}));
        // Shows that the load really asked for the device context and was refused once; otherwise
        // the checks below would prove nothing.
        EXPECT_EQ(ddraw::failures_answered(ddraw::FailingCall::device_context), 1);
        ddraw::clear_failures();
        EXPECT_EQ(self.ReadPixel(10, 10, 2), RGB(0, 0, 0));
        const auto* dib = static_cast<const unsigned char*>(self.GetSpriteBits(2));
        EXPECT_EQ(dib[(10 * 640 + 60) * 3 + 1], 255);
        EXPECT_EQ(self.GetKeyColor(2), kGreen);
        // The picture never reached the surface, so it is filled with green by hand. The blit then
        // leaves the blue back surface alone only if green is the key in effect for drawing, not
        // just the one reported.
        self.FillBox(0, 0, 640, 480, kGreen, 2);
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
        self.DrawSprite(0, 0, 100, 50, 0, 0, 2, 0, 0, 0);
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BACK), kBlue);
    });
}

TEST(SpriteBitmaps, ALargerImageReportsItsFullSize) {
    const std::string file = WriteBmp("wide.bmp", 700, 490);
    RunScript([&](GraphicsApp& self) {
        EXPECT_TRUE(
            SameRect(self.LoadSpriteBitmap(file.c_str(), kMagenta, 0), RECT{0, 0, 700, 490}));
        // The picture exceeds the 640 by 480 surface, yet fills it to the last corner: column 639
        // lies right of the middle at 350, hence green.
        EXPECT_EQ(self.ReadPixel(639, 479, 0), kGreen);
    });
}

TEST(SpriteBitmaps, FailuresGiveTheEmptyRectangle) {
    const std::string notBmp = WriteBmp("x.bmp", 4, 4) + ".txt";
    {
        std::FILE* out = std::fopen(notBmp.c_str(), "wb");
        std::fputs("not a bitmap", out);
        std::fclose(out);
    }
    const std::string file = WriteBmp("ok.bmp", 4, 4);
    RunScript([&](GraphicsApp& self) {
        const RECT none{0, 0, 0, 0};
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap("/nonexistent/missing.bmp", kGreen, 1), none));
        // A missing file leaves the key as it was, unlike the unreadable one below, whose key is
        // stored before its load fails.
        EXPECT_EQ(self.GetKeyColor(1), kMagenta);
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(file.c_str(), kGreen, 10), none));
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(file.c_str(), kGreen, -1), none));
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(notBmp.c_str(), kGreen, 1), none));
        EXPECT_EQ(self.GetKeyColor(1), kGreen); // stored before the load failed
        EXPECT_EQ(self.LoadBitmapFile("/nonexistent/missing.bmp"), nullptr);
        self.Close();
        // File and index are both good here, and red differs from the stored green, so a key
        // stored after Close would show.
        EXPECT_TRUE(SameRect(self.LoadSpriteBitmap(file.c_str(), kRed, 1), none));
        EXPECT_EQ(self.GetKeyColor(1), kGreen); // the window is gone: nothing is stored
    });
}

TEST(BackgroundBitmaps, ALoadedBackgroundIsBG1AndItsDib) {
    const std::string file = WriteBmp("bg.bmp", 640, 480);
    RunScript([&](GraphicsApp& self) {
        self.LoadBGBitmap("/nonexistent/missing.bmp");
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG1), RGB(0, 0, 0));
        self.LoadBGBitmap(file.c_str());
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG1), kRed);
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG2), RGB(0, 0, 0));
        EXPECT_NE(self.GetBG1Bits(), nullptr);
        // The loaded bitmap is BG1's DIB: it brings the picture back after a rebuild.
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG1);
        // The blue fill went to the surface only. Rebuilding the surfaces draws BG1 from its DIB
        // again, so red returns.
        self.SetDisplayConfig(640, 480, 32, 10);
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG1), kRed);
    });
}

TEST(Bitmaps, DrawBitmapWithASizeOfMinusOneCopiesTheWholeBitmap) {
    const std::string file = WriteBmp("draw.bmp", 40, 30);
    RunScript([&](GraphicsApp& self) {
        HBITMAP bitmap = self.LoadBitmapFile(file.c_str());
        ASSERT_NE(bitmap, nullptr);
        // One size of -1 is enough: the height of 20 is ignored too. Screen row 128 is bitmap row
        // 28, which a 20-row copy would not reach.
        self.DrawBitmap(bitmap, 100, 100, -1, 20, XDRAW_BG2, 0, 0);
        EXPECT_EQ(self.ReadPixel(105, 128, XDRAW_BG2), kRed); // all 30 rows
        EXPECT_EQ(self.ReadPixel(139, 128, XDRAW_BG2), kGreen);
        EXPECT_EQ(self.ReadPixel(140, 128, XDRAW_BG2), RGB(0, 0, 0));
        // The bitmap from LoadBitmapFile belongs to the caller, who deletes it after the last
        // draw.
        DeleteObject(bitmap);
    });
}

// The stamp takes the picture from where it was just copied on the sprite surface.
TEST(Bitmaps, DrawBitmapAndStampStampsTheBitmapJustCopied) {
    const std::string file = WriteBmp("stamp.bmp", 40, 30);
    RunScript([&](GraphicsApp& self) {
        HBITMAP bitmap = self.LoadBitmapFile(file.c_str());
        // Source columns 20 to 39 and rows 5 to 14 lie in the green half and below the blue top
        // row, so the whole 20 by 10 block is green.
        self.DrawBitmapAndStamp(bitmap, 200, 100, 20, 10, 3, 20, 5); // the green quarter
        for (int selector : {XDRAW_BACK, XDRAW_BG2}) {
            EXPECT_EQ(self.ReadPixel(200, 100, selector), kGreen) << selector;
            EXPECT_EQ(self.ReadPixel(219, 109, selector), kGreen) << selector;
            EXPECT_EQ(self.ReadPixel(220, 100, selector), RGB(0, 0, 0)) << selector;
        }
        // The copy on sprite surface 3 sits at the same position as the stamp, not at the origin.
        EXPECT_EQ(self.ReadPixel(200, 100, 3), kGreen);
        // Onto a surface that is no sprite surface nothing is stamped.
        self.DrawBitmapAndStamp(bitmap, 0, 0, -1, -1, XDRAW_BG1, 0, 0);
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BG1), kRed);
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), RGB(0, 0, 0));
        DeleteObject(bitmap);
    });
}

TEST(Bitmaps, SaveSurfaceToBitmapAndTheBitmapCopies) {
    RunScript([](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kBlue, 4);
        self.FillBox(10, 10, 5, 5, kRed, 4);
        HBITMAP saved = self.CreateDIB(64, 64, 24, nullptr);
        self.SaveSurfaceToBitmap(saved, 4);
        HBITMAP copy = self.CreateDIB(64, 64, 24, nullptr);
        self.CopyBitmap(copy, saved);
        HBITMAP part = self.CreateDIB(64, 64, 24, nullptr);
        // Copies from (10, 10) of the saved bitmap to (30, 30), so each target pixel comes from 20
        // less on both axes: (32, 32) shows (12, 12), inside the red square, and (63, 63) shows
        // the blue (43, 43).
        self.BlitBitmap(part, 30, 30, -1, -1, saved, 10, 10);
        self.DrawBitmap(copy, 0, 0, -1, -1, XDRAW_BG1, 0, 0);
        self.DrawBitmap(part, 0, 0, -1, -1, XDRAW_BG2, 0, 0);
        EXPECT_EQ(self.ReadPixel(12, 12, XDRAW_BG1), kRed);
        EXPECT_EQ(self.ReadPixel(20, 20, XDRAW_BG1), kBlue);
        EXPECT_EQ(self.ReadPixel(32, 32, XDRAW_BG2), kRed);
        EXPECT_EQ(self.ReadPixel(63, 63, XDRAW_BG2), kBlue);
        // Just outside the copied area, the new DIB is still black.
        EXPECT_EQ(self.ReadPixel(29, 29, XDRAW_BG2), RGB(0, 0, 0));
        for (HBITMAP b : {saved, copy, part})
            DeleteObject(b);
    });
}

TEST(KeyColors, OnlyTheFirstFourSurfacesTakeAKeyColor) {
    RunScript([](GraphicsApp& self) {
        self.SetKeyColor(3, kGreen);
        self.SetKeyColor(4, kGreen);
        self.SetKeyColor(-1, kGreen);
        EXPECT_EQ(self.GetKeyColor(3), kGreen);
        EXPECT_EQ(self.GetKeyColor(4), kMagenta);
    });
}

// A sprite surface filled with its key is wholly transparent to keyed blits, also for a
// key whose red and blue differ, at 16 and 32 bits.
class KeyFill : public testing::TestWithParam<int> {};

TEST_P(KeyFill, LeavesASpriteSurfaceTransparent) {
    // Set before the program starts, so that its surfaces are created at this depth.
    kivo::testing::ddraw::set_desktop_depth(GetParam());
    RunScript([](GraphicsApp& self) {
        self.SetKeyColor(1, kRed);
        // Green differs from the key, so the red read back can only come from FillWithKeyColor.
        self.FillBox(0, 0, 640, 480, kGreen, 1);
        self.FillWithKeyColor(1);
        EXPECT_EQ(self.ReadPixel(5, 5, 1), kRed);
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
        self.DrawSprite(0, 0, 640, 480, 0, 0, 1, 0, 0, 0);
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), kBlue);

        self.FillBox(0, 0, 640, 480, kGreen, XDRAW_BG1);
        self.FillWithKeyColor(XDRAW_BG1);
        // BG1 has no key of its own to be filled with; it turns black instead.
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BG1), RGB(0, 0, 0));
        self.FillWithKeyColor(11); // above the count: nothing
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), kBlue);
        self.FillWithKeyColor(10); // the back surface, with the next table entry
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), kMagenta);
    });
}

INSTANTIATE_TEST_SUITE_P(Depths, KeyFill, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int>& param) {
                             // Test names may hold only letters, digits and underscores; these
                             // become 16Bits and 32Bits.
                             return std::to_string(param.param) + "Bits";
                         });

TEST(KeyColors, AFillAtTheCountOf128FillsNothing) {
    GraphicsApp app;
    // The count has to be set before the program runs, so this test builds its own app instead of
    // using RunScript.
    app.spriteCount = 128;
    app.main = [](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
        // Unlike index 10 in KeyFill, which reaches the back surface, an index equal to a count of
        // 128 leaves the back surface blue.
        self.FillWithKeyColor(128);
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

} // namespace

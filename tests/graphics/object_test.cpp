// The graphics object's set-up: attaching, the display configuration and when it builds
// anew, the selector rule, the DIB sections and the accessors, and the fatal path of a
// configuration that cannot be initialised.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <testing/live_objects.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"
#include "test_support/plain_window.h"

namespace {

using gfxtest::GraphicsApp;

// A graphics object made on its own, with its per-object members in reach.
class ExposedXdraw : public XDRAW {
  public:
    using XDRAW::m_bgFlag;
    using XDRAW::m_brightness;
    using XDRAW::m_fontIndex;
    using XDRAW::m_fontNames;
    using XDRAW::m_penWidth;
    using XDRAW::m_unattached;
    using XDRAW::XDRAW;
};

// Both constructors are held to these four starting values, since the helper serves the unattached
// object and the one made on a window. A brightness of 256 is the full level, at which the
// brightness pass leaves a frame as it is.
void ExpectPerObjectDefaults(ExposedXdraw& graphics) {
    EXPECT_EQ(graphics.m_fontIndex, 0);
    EXPECT_EQ(graphics.m_penWidth, 1);
    EXPECT_EQ(graphics.m_bgFlag, 1);
    EXPECT_EQ(graphics.m_brightness, 256);
}

TEST(GraphicsObject, TheDefaultObjectIsUnattachedWithAnEmptyFontTable) {
    ExposedXdraw graphics;
    ExpectPerObjectDefaults(graphics);
    EXPECT_EQ(graphics.m_unattached, 1);
    for (const char* name : graphics.m_fontNames)
        EXPECT_STREQ(name, "");
    EXPECT_EQ(graphics.GetWindowHandle(), nullptr);
}

TEST(GraphicsObject, AnObjectMadeOnAWindowIsReadyAndLeavesNothingBehind) {
    HWND window = kivo::test::make_plain_window({0, 0, 660, 520}, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(window, nullptr);
    // The snapshot comes after the window is made and is compared before the window goes, so a
    // difference can come from the graphics object alone.
    const kivo::panel::LiveObjects before = kivo::panel::live_objects();
    auto* graphics = new ExposedXdraw(window);
    ExpectPerObjectDefaults(*graphics);
    EXPECT_EQ(graphics->m_unattached, 0);
    // The names are Shift-JIS bytes written as escapes, so the comparison does not depend on how
    // the source is encoded. The next literal is split before its b because a hex escape takes in
    // every hex digit that follows it.
    EXPECT_STREQ(graphics->m_fontNames[0], "\x82l\x82r \x96\xbe\x92\xa9"); // ＭＳ 明朝
    EXPECT_STREQ(graphics->m_fontNames[1], "\x82l\x82r \x83S\x83V\x83"
                                           "b\x83N"); // ＭＳ ゴシック
    EXPECT_STREQ(graphics->m_fontNames[2], "MS UI Gothic");
    EXPECT_STREQ(graphics->m_fontNames[3], "Arial Black");
    EXPECT_EQ(graphics->GetWindowHandle(), window);
    EXPECT_EQ(graphics->AreSurfacesReady(), 1);
    EXPECT_EQ(graphics->GetDisplayWidth(), 640);
    EXPECT_EQ(graphics->GetDisplayHeight(), 480);
    EXPECT_EQ(graphics->GetDisplayDepth(), 16);
    EXPECT_EQ(graphics->GetSpriteSurfaceCount(), 4); // the count it found
    // Eight is the primary, back, BG1 and BG2 surfaces and the four sprite surfaces.
    EXPECT_EQ(kivo::panel::live_objects().surfaces, 8);

    // Attached already: attaching again builds nothing.
    IDirectDrawSurface7* back = graphics->GetBackSurface();
    graphics->AttachWindow(window);
    EXPECT_EQ(graphics->GetBackSurface(), back);

    delete graphics;
    EXPECT_EQ(kivo::panel::live_objects(), before);
    DestroyWindow(window);
}

// A missing window is told to the caller by the 0 it gets back, with no box. SetDisplayConfig with
// a changed configuration takes the other way: it warns and ends the process.
TEST(GraphicsObject, InitialisingWithoutAWindowFailsWithoutAReport) {
    XDRAW graphics;
    EXPECT_EQ(graphics.InitDirectDraw(nullptr, 4), 0);
    EXPECT_TRUE(kivo::panel::message_boxes().empty());
    EXPECT_EQ(graphics.AreSurfacesReady(), 0);
    EXPECT_EQ(graphics.GetBackSurface(), nullptr);
}

TEST(GraphicsObject, ADibSectionIsTopDownBlackAndHandsOutItsBits) {
    XDRAW graphics;
    void* bits = nullptr;
    HBITMAP dib = graphics.CreateDIB(8, 4, 24, &bits);
    ASSERT_NE(dib, nullptr);
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION for a DIB section and just a BITMAP for other bitmaps, so
    // the returned size proves the kind of handle before the fields are read.
    ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBm.bmWidth, 8);
    EXPECT_EQ(section.dsBm.bmHeight, 4);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(section.dsBmih.biHeight, -4);
    const auto* bytes = static_cast<const unsigned char*>(bits);
    // Rows of a DIB are padded to four bytes. Eight pixels of three bytes make 24, which needs no
    // padding, so the loop checks 96 bytes.
    const int rowBytes = section.dsBm.bmWidthBytes;
    for (int at = 0; at < rowBytes * 4; ++at)
        ASSERT_EQ(bytes[at], 0) << at;

    // The first row in memory is the top row.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    SetPixel(memory, 0, 0, RGB(255, 0, 0));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(bytes[2], 0xFF); // blue, green, red
    // The same byte of the last row, at 3 * 24 + 2 = 74, would hold the red if the rows ran from
    // the bottom up.
    EXPECT_EQ(bytes[3 * rowBytes + 2], 0);
    DeleteObject(dib);

    HBITMAP unbound = graphics.CreateDIB(8, 4, 24, nullptr);
    EXPECT_NE(unbound, nullptr);
    DeleteObject(unbound);
}

// Below 16 bits the section's colors are indices into the screen's palette, in order: the
// black fill is index 0, and a color drawn into it reads back as the palette gives it.
TEST(GraphicsObject, AnEightBitDibTakesItsColorsFromTheScreensPalette) {
    XDRAW graphics;
    void* bits = nullptr;
    HBITMAP dib = graphics.CreateDIB(8, 2, 8, &bits);
    ASSERT_NE(dib, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
    const auto* bytes = static_cast<const unsigned char*>(bits);
    for (int at = 0; at < section.dsBm.bmWidthBytes * 2; ++at)
        ASSERT_EQ(bytes[at], 0) << at;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    // GDI stores the index of a matching palette entry here, not the color, so white reads back as
    // white only if the section's color table holds it.
    SetPixel(memory, 1, 0, RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_NE(bytes[1], 0);
    DeleteObject(dib);
}

struct ReportCase {
    const char* name;
    const char* format;
    std::string argument;
    std::string text;
    friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

class ErrorReport : public testing::TestWithParam<ReportCase> {};

// The report is made from the init hook while the window and surfaces exist, and the hook looks at
// once at what is left. ReportError comes back to its caller with the code it was given, so the
// code after it runs with no window, no back surface and no live surfaces.
TEST_P(ErrorReport, ReleasesShowsItsBoxAndDestroysTheWindow) {
    const ReportCase c = GetParam();
    GraphicsApp app;
    HRESULT returned = DD_OK;
    app.init = [&](GraphicsApp& self) {
        returned = self.ReportError(self.GetHwnd(), DDERR_GENERIC, c.format, c.argument.c_str());
        EXPECT_FALSE(IsWindow(self.GetHwnd()));
        EXPECT_EQ(self.GetBackSurface(), nullptr);
        EXPECT_EQ(kivo::panel::live_objects().surfaces, 0);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    EXPECT_EQ(returned, DDERR_GENERIC);
    const auto boxes = kivo::panel::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "XDRAW\x83N\x83\x89\x83X"); // XDRAWクラス
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
}

// The report's text is formatted into 128 bytes: a longer one is cut, never overrun.
INSTANTIATE_TEST_SUITE_P(Texts, ErrorReport,
                         testing::Values(ReportCase{"Formatted", "%s FAILED", "Blt", "Blt FAILED"},
                                         ReportCase{"CutAt127Bytes", "%s", std::string(300, 'x'),
                                                    std::string(127, 'x')}),
                         [](const testing::TestParamInfo<ReportCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(GraphicsObject, AFreshObjectCreatesNothingForTheDefaultConfiguration) {
    XDRAW graphics;
    // These values equal the ones a fresh object already holds, so nothing changes and no window
    // is asked for. The 800 by 600 case further down differs from them and ends the process.
    graphics.SetDisplayConfig(640, 480, 16, 4);
    EXPECT_EQ(graphics.GetBackSurface(), nullptr);
    EXPECT_EQ(graphics.GetBG1Bits(), nullptr);
    EXPECT_EQ(graphics.AreSurfacesReady(), 0);
}

// Each line the child writes to stderr at its exit: the boxes it showed.
void ReportBoxesAtExit() {
    // atexit takes a plain function pointer, so the lambda captures nothing. It runs during exit,
    // which lets the boxes be read although the call that showed them does not return.
    std::atexit([] {
        for (const auto& box : kivo::panel::message_boxes()) {
            std::fprintf(stderr, "box[%s|%s]\n", box.caption.c_str(), box.text.c_str());
        }
    });
}

TEST(GraphicsObject, AChangedConfigurationWithoutAWindowWarnsAndEndsTheProcess) {
    // The block runs in a child process, whose exit code and stderr are matched. The reporter is
    // registered first, as the process ends inside SetDisplayConfig. If that call returned, the
    // block would reach its end alive and the test would fail, with the "still running" line in
    // its output.
    EXPECT_EXIT(
        {
            ReportBoxesAtExit();
            static XDRAW graphics;
            graphics.SetDisplayConfig(800, 600, 16, 4);
            std::fputs("still running\n", stderr);
        },
        testing::ExitedWithCode(0),
        "box\\[\x8cx\x8d\x90\\|DirectDraw\x82\xf0\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xdc"
        "\x82\xb9\x82\xf1\x81"
        "B\\]");
}

TEST(GraphicsObject, AttachingBuildsOneSpriteSurfaceAndTheSampleConfigurationTen) {
    GraphicsApp app;
    app.spriteCount = 10;
    void* firstDib = nullptr;
    app.main = [&](GraphicsApp& self) {
        EXPECT_EQ(self.GetSpriteSurfaceCount(), 10);
        for (int i = 0; i < 10; ++i) {
            // SelectSurface answers an index without a surface with the back surface, so a
            // different pointer means that the sprite surface exists.
            EXPECT_NE(self.SelectSurface(i), self.GetBackSurface()) << i;
            EXPECT_NE(self.GetSpriteBits(i), nullptr) << i;
        }
        EXPECT_EQ(self.GetSpriteBits(10), nullptr);
        // 1003 reaches the same bits as 3, an offset of 1000. Below 1000, the values 128, 500 and
        // 999 give null just as 10 does.
        EXPECT_EQ(self.GetSpriteBits(1003), self.GetSpriteBits(3));
        for (int i : {128, 500, 999})
            EXPECT_EQ(self.GetSpriteBits(i), nullptr) << i;
        EXPECT_EQ(self.AreSurfacesReady(), 1);
        EXPECT_EQ(self.IsWindowed(), 1);
        firstDib = self.GetBG1Bits();
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    EXPECT_NE(firstDib, nullptr);
}

TEST(GraphicsObject, ASecondAttachDoesNothing) {
    GraphicsApp app;
    app.init = [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        self.AttachWindow(self.GetHwnd());
        EXPECT_EQ(self.GetBackSurface(), back);
        EXPECT_EQ(self.GetSpriteSurfaceCount(), 10);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(GraphicsObject, ASpriteCountAbove128BuildsAndStores128) {
    GraphicsApp app;
    app.spriteCount = 200;
    app.init = [](GraphicsApp& self) {
        EXPECT_EQ(self.GetSpriteSurfaceCount(), 128);
        EXPECT_NE(self.SelectSurface(127), self.GetBackSurface());
        EXPECT_NE(self.GetSpriteBits(127), nullptr);
        // The stored count is 128, so asking for 200 again builds again.
        const size_t lines = kivo::panel::debug_output().size();
        self.SetDisplayConfig(640, 480, 16, 200);
        // The size of the debug output serves as a bookmark: a build writes lines, so lines after
        // it mean that the surfaces were built again.
        EXPECT_FALSE(gfxtest::LinesSince(lines).empty());
        EXPECT_EQ(self.GetSpriteSurfaceCount(), 128);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(GraphicsObject, EveryInitialisationResetsTheKeyColorsToMagenta) {
    GraphicsApp app;
    app.init = [](GraphicsApp& self) {
        self.SetKeyColor(2, 0x00FF00);
        EXPECT_EQ(self.GetKeyColor(2), 0x00FF00u);
        self.SetDisplayConfig(640, 480, 32, 10);
        // 127 is checked although just 10 sprite surfaces exist: the reset covers key colors that
        // have no surface too.
        for (int i : {0, 2, 127})
            EXPECT_EQ(self.GetKeyColor(i), 0xFF00FFu) << i;
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(GraphicsObject, ADepthChangeKeepsTheDibSectionsAndTheirPictures) {
    GraphicsApp app;
    app.init = [](GraphicsApp& self) {
        void* bg1 = self.GetBG1Bits();
        // A picture saved into BG1's DIB comes back on the rebuilt BG1.
        self.FillBox(0, 0, 8, 8, 0x0000FF, XDRAW_BG1);
        // The DIB is the copy that outlives the surface: what is saved here is what the rebuilt
        // BG1 shows again.
        self.SurfaceToDIB(nullptr, XDRAW_BG1);
        self.RebuildSurfaces(self.GetHwnd());
        self.SetDisplayConfig(640, 480, 32, 10);
        // A change of depth leaves the DIB in place, so the pointer is the same and the red at (3,
        // 3), inside the saved 8 by 8 box, comes back. The change of size below does not carry the
        // picture over, and the pixel is black.
        EXPECT_EQ(self.GetBG1Bits(), bg1);
        EXPECT_EQ(self.ReadPixel(3, 3, XDRAW_BG1), 0x0000FFu);
        self.SetDisplayConfig(320, 240, 32, 10);
        EXPECT_EQ(self.GetDisplayWidth(), 320);
        EXPECT_EQ(self.ReadPixel(3, 3, XDRAW_BG1), 0u);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

struct SelectorCase {
    int selector;
    const char* names; // expected surface with the BG flag set, then clear
    const char* cleared;
};

class SelectorRule : public testing::TestWithParam<SelectorCase> {};

TEST_P(SelectorRule, NamesTheSurface) {
    const SelectorCase c = GetParam();
    GraphicsApp app;
    app.spriteCount = 4;
    app.init = [&](GraphicsApp& self) {
        auto name = [&](IDirectDrawSurface7* surface) -> std::string {
            // The back surface is compared first, because it also answers for selectors that name
            // nothing.
            if (surface == self.GetBackSurface()) return "back";
            if (surface == self.SelectSurface(XDRAW_BG1)) return "BG1";
            if (surface == self.SelectSurface(XDRAW_BG2)) return "BG2";
            for (int i = 0; i < 4; ++i) {
                if (surface == self.SelectSurface(i)) return "sprite" + std::to_string(i);
            }
            return "none";
        };
        EXPECT_EQ(name(self.SelectSurface(c.selector)), c.names);
        self.SetBGFlag(0);
        // The surface is looked up again after the flag changes. Among the cases only -10 moves,
        // from BG2 to the back surface; the others keep their surface.
        EXPECT_EQ(name(self.SelectSurface(c.selector)), c.cleared);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, SelectorRule,
    testing::Values(SelectorCase{-10, "BG2", "back"}, SelectorCase{-5, "back", "back"},
                    SelectorCase{-3, "back", "back"}, SelectorCase{-2, "BG2", "BG2"},
                    SelectorCase{-1, "BG1", "BG1"}, SelectorCase{0, "sprite0", "sprite0"},
                    SelectorCase{3, "sprite3", "sprite3"}, SelectorCase{4, "back", "back"},
                    SelectorCase{5, "back", "back"}, SelectorCase{-7, "back", "back"},
                    SelectorCase{-11, "back", "back"}),
    [](const testing::TestParamInfo<SelectorCase>& param) {
        // gtest allows no minus sign in a test name, so -10 becomes minus10.
        const int s = param.param.selector;
        return (s < 0 ? "minus" : "") + std::to_string(s < 0 ? -s : s);
    });

// The windowed set is the primary, back, BG1 and BG2 surfaces and one per sprite.
int WindowedSetSize(int spriteCount) {
    return 4 + spriteCount;
}

TEST(GraphicsObject, AConfigurationWithFewerSpriteSurfacesReleasesTheOthers) {
    GraphicsApp app;
    app.spriteCount = 10;
    app.init = [](GraphicsApp& self) {
        EXPECT_EQ(kivo::panel::live_objects().surfaces, WindowedSetSize(10));
        // The counts go down, to nothing, up and down again, so both releasing and making surfaces
        // are covered. For 4 the total is 8, and indexes 4 to 9 must give the back surface.
        for (int count : {4, 0, 7, 1}) {
            self.SetDisplayConfig(640, 480, 16, count);
            const kivo::panel::LiveObjects live = kivo::panel::live_objects();
            EXPECT_EQ(live.surfaces, WindowedSetSize(count)) << count;
            EXPECT_EQ(live.directdraw_objects, 1) << count;
            EXPECT_EQ(live.clippers, 1) << count;
            for (int i = count; i < 10; ++i)
                EXPECT_EQ(self.SelectSurface(i), self.GetBackSurface()) << count << " " << i;
        }
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(GraphicsObject, ABuildAskedForMoreThan128SpriteSurfacesBuilds128) {
    GraphicsApp app;
    app.init = [](GraphicsApp& self) {
        // BuildSurfaces gives 0 on success, unlike InitDirectDraw, where 0 is the failure. The 200
        // is cut to 128, so 4 + 128 = 132 surfaces are alive.
        EXPECT_EQ(self.BuildSurfaces(self.GetHwnd(), 200), 0);
        EXPECT_EQ(self.GetSpriteSurfaceCount(), 128);
        EXPECT_NE(self.SelectSurface(127), self.GetBackSurface());
        EXPECT_EQ(kivo::panel::live_objects().surfaces, WindowedSetSize(128));
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(GraphicsObject, AnUnattachedObjectReleasesNothing) {
    auto* graphics = new XDRAW;
    // With nothing attached the release has no work and gives 0, and the delete after it must cope
    // with the same empty state.
    EXPECT_EQ(graphics->ReleaseAllObjects(nullptr), 0);
    delete graphics;
}

} // namespace

// The script drawing operations on the in-memory desktop: the image cache's slot order,
// images stamped from their sprite surface without a second copy, the key color, text on
// its black box, boxes from corners in any order, the font size rule and the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <input/input.h>
#include <script/script_draw.h>
#include <testing/live_objects.h>
#include <testing/wm_panel.h>

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr int kBG2 = -2;

// A bitmap of one color, `width` × `height`, with its left column in `edge`.
HBITMAP MakeBitmap(int width, int height, COLORREF fill, COLORREF edge) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(memory, x, y, x == 0 ? edge : fill);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP MakeBitmap(int width, int height, COLORREF fill) {
    return MakeBitmap(width, height, fill, fill);
}

// A program shaped like the sample: CSystem, then XDRAW, with the script drawing piece and
// the mouse input; Main runs the test's script and closes the window.
class DrawingApp : public CSystem, public XDRAW, public CScriptDraw {
  public:
    explicit DrawingApp(std::function<void(DrawingApp&)> script)
        : CScriptDraw(*this, mouse), m_script(std::move(script)) {}

    void OnInit() override {
        AttachWindow(GetHwnd());
        SetDisplayConfig(640, 480, 16, 10);
        SetClientSize(640, 480);
        ClearImageCache();
        mouse.SetHwnd(GetHwnd());
    }
    void Main() override {
        m_script(*this);
        Close();
    }

    CMouseInput mouse;

  private:
    std::function<void(DrawingApp&)> m_script;
};

void RunDrawing(std::function<void(DrawingApp&)> script) {
    DrawingApp app(std::move(script));
    char commandLine[] = "";
    ASSERT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT), 0);
}

// The cache needs no window: XDRAW draws nothing while it has none.
TEST(ImageCache, HandsOutSlotsInOrderAndAnEleventhImageTakesSlotZero) {
    XDRAW graphics;
    CMouseInput mouse;
    CScriptDraw draw(graphics, mouse);
    std::vector<HBITMAP> images;
    for (int i = 0; i < 11; ++i)
        images.push_back(MakeBitmap(2, 2, kRed));
    // The cache only refers to its images: replacing one deletes nothing.
    const std::size_t held = kivo::panel::live_objects().gdi_objects;
    for (int i = 0; i < 10; ++i)
        draw.DrawImage(images[i], 0, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(draw.FindCachedImage(images[i]), i) << i;
    draw.DrawImage(images[10], 0, 0);
    EXPECT_EQ(draw.FindCachedImage(images[10]), 0);
    EXPECT_EQ(draw.FindCachedImage(images[0]), -1);
    // Drawn again, the first image is copied anew into the next slot.
    draw.DrawImage(images[0], 0, 0);
    EXPECT_EQ(draw.FindCachedImage(images[0]), 1);
    EXPECT_EQ(draw.FindCachedImage(images[1]), -1);
    // Drawing a cached image hands out no slot.
    draw.DrawImage(images[0], 5, 5);
    EXPECT_EQ(draw.CacheImage(images[2]), 2);
    EXPECT_EQ(kivo::panel::live_objects().gdi_objects, held);
    for (HBITMAP image : images)
        DeleteObject(image);
}

TEST(ImageCache, NullAndUnknownHandlesTakeNoSlot) {
    XDRAW graphics;
    CMouseInput mouse;
    CScriptDraw draw(graphics, mouse);
    EXPECT_EQ(draw.FindCachedImage(nullptr), -1);
    draw.DrawImage(nullptr, 0, 0);
    HBITMAP gone = MakeBitmap(2, 2, kRed);
    DeleteObject(gone);
    draw.DrawImage(gone, 0, 0);
    EXPECT_EQ(draw.FindCachedImage(gone), -1);
    HBITMAP image = MakeBitmap(2, 2, kRed);
    EXPECT_EQ(draw.CacheImage(image), 0);
    DeleteObject(image);
}

TEST(ImageCache, ClearingEmptiesEverySlotAndStartsAgainAtZero) {
    XDRAW graphics;
    CMouseInput mouse;
    CScriptDraw draw(graphics, mouse);
    HBITMAP image = MakeBitmap(2, 2, kRed);
    draw.CacheImage(image);
    draw.CacheImage(image);
    draw.ClearImageCache();
    EXPECT_EQ(draw.FindCachedImage(image), -1);
    EXPECT_EQ(draw.CacheImage(image), 0);
    DeleteObject(image);
}

TEST(DrawImage, StampsOntoTheBackSurfaceAndBG2WithTheKeyColorTransparent) {
    COLORREF back = 0, bg2 = 0, keyed = 0, outside = 0;
    HBITMAP image = MakeBitmap(8, 6, kRed, kMagenta);
    RunDrawing([&](DrawingApp& app) {
        app.DrawBox(0, 0, 640, 480, kBlue);
        app.DrawImage(image, 100, 50);
        back = app.ReadPixel(104, 52, -3);
        bg2 = app.ReadPixel(107, 55, kBG2);
        keyed = app.ReadPixel(100, 52, kBG2);   // the magenta column
        outside = app.ReadPixel(108, 52, kBG2); // right of the image
    });
    EXPECT_EQ(back, kRed);
    EXPECT_EQ(bg2, kRed);
    EXPECT_EQ(keyed, kBlue);
    EXPECT_EQ(outside, kBlue);
    DeleteObject(image);
}

// A cached image is stamped from its sprite surface: what is painted there after the
// first draw is what the next draw shows.
TEST(DrawImage, ACachedImageIsStampedFromItsSpriteSurfaceWithoutASecondCopy) {
    COLORREF first = 0, second = 0, uncached = 0;
    HBITMAP image = MakeBitmap(8, 8, kRed);
    HBITMAP other = MakeBitmap(8, 8, kRed);
    RunDrawing([&](DrawingApp& app) {
        app.DrawImage(image, 10, 10);
        first = app.ReadPixel(12, 12, kBG2);
        app.FillBox(0, 0, 8, 8, kGreen, 0); // sprite surface 0, the image's slot
        app.DrawImage(image, 200, 200);
        second = app.ReadPixel(202, 202, kBG2);
        app.DrawImage(other, 300, 300); // slot 1: copied there on its first draw
        uncached = app.ReadPixel(302, 302, kBG2);
    });
    EXPECT_EQ(first, kRed);
    EXPECT_EQ(second, kGreen);
    EXPECT_EQ(uncached, kRed);
    DeleteObject(image);
    DeleteObject(other);
}

// The box's edges: its first and last row and column, and the pixels just beyond.
struct BoxEdges {
    bool topRow = true, bottomRow = true;
    COLORREF rightOf = 0, below = 0;
};

BoxEdges ReadEdges(DrawingApp& app, int x, int y, int width, int height, COLORREF color) {
    BoxEdges edges;
    for (int i = 0; i < width; ++i) {
        edges.topRow = edges.topRow && app.ReadPixel(x + i, y, kBG2) == color;
        edges.bottomRow = edges.bottomRow && app.ReadPixel(x + i, y + height - 1, kBG2) == color;
    }
    edges.rightOf = app.ReadPixel(x + width, y, kBG2);
    edges.below = app.ReadPixel(x, y + height, kBG2);
    return edges;
}

TEST(WriteText, LaysABlackBoxOfHalfTheFontSizePerByteUnderTheText) {
    struct Case {
        const char* text;
        int size, width;
    };
    const Case cases[] = {
        {"SCORE", 32, 80},
        {"123", 16, 24},
        {"\x83\x58\x83\x52\x83\x41", 16, 48}, // "スコア": two bytes a character
        {"7", 15, 7},                         // 15 / 2 truncated
    };
    std::vector<BoxEdges> seen;
    RunDrawing([&](DrawingApp& app) {
        // Glyphs in the background's color: only the box shows.
        app.SetScriptTextColor(kBlue);
        for (const Case& c : cases) {
            app.DrawBox(0, 0, 640, 480, kBlue);
            app.SetFontSize(c.size);
            app.WriteText(c.text, 100, 40);
            seen.push_back(ReadEdges(app, 100, 40, c.width, c.size, 0));
        }
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_TRUE(seen[i].topRow);
        EXPECT_TRUE(seen[i].bottomRow);
        EXPECT_EQ(seen[i].rightOf, kBlue);
        EXPECT_EQ(seen[i].below, kBlue);
    }
}

TEST(WriteText, DrawsTheTextInTheTextColorOnItsBox) {
    int white = 0;
    RunDrawing([&](DrawingApp& app) {
        app.SetFontSize(32);
        app.WriteText("SCORE", 100, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 100; x < 180; ++x)
                white += app.ReadPixel(x, y, kBG2) == 0xFFFFFF;
    });
    EXPECT_GT(white, 50);
}

TEST(WriteText, ANullTextDrawsNothing) {
    COLORREF pixel = 0;
    RunDrawing([&](DrawingApp& app) {
        app.DrawBox(0, 0, 640, 480, kBlue);
        app.WriteText(nullptr, 0, 0);
        pixel = app.ReadPixel(0, 0, kBG2);
    });
    EXPECT_EQ(pixel, kBlue);
}

TEST(DrawBox, FillsFromTheSmallerCornerUpToTheLargerWhicheverOrderTheyCome) {
    struct Case {
        int x1, y1, x2, y2;
        int x, y, width, height; // the box expected
    };
    const Case cases[] = {
        {0, 0, 640, 480, 0, 0, 640, 480}, {640, 480, 0, 0, 0, 0, 640, 480},
        {10, 20, 5, 8, 5, 8, 5, 12},      {5, 20, 10, 8, 5, 8, 5, 12},
        {10, 8, 5, 20, 5, 8, 5, 12},
    };
    struct Seen {
        BoxEdges edges;
        COLORREF leftOf, above;
    };
    std::vector<Seen> seen;
    RunDrawing([&](DrawingApp& app) {
        for (const Case& c : cases) {
            app.DrawBox(0, 0, 640, 480, kBlue);
            app.DrawBox(c.x1, c.y1, c.x2, c.y2, kRed);
            seen.push_back({ReadEdges(app, c.x, c.y, c.width, c.height, kRed),
                            c.x > 0 ? app.ReadPixel(c.x - 1, c.y, kBG2) : kBlue,
                            c.y > 0 ? app.ReadPixel(c.x, c.y - 1, kBG2) : kBlue});
        }
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        EXPECT_TRUE(seen[i].edges.topRow);
        EXPECT_TRUE(seen[i].edges.bottomRow);
        if (c.x + c.width < 640) {
            EXPECT_EQ(seen[i].edges.rightOf, kBlue);
        }
        if (c.y + c.height < 480) {
            EXPECT_EQ(seen[i].edges.below, kBlue);
        }
        EXPECT_EQ(seen[i].leftOf, kBlue);
        EXPECT_EQ(seen[i].above, kBlue);
    }
}

TEST(FontSize, TakesOneTo255AndSixteenForAnythingElse) {
    XDRAW graphics;
    CMouseInput mouse;
    CScriptDraw draw(graphics, mouse);
    EXPECT_EQ(draw.GetFontSize(), 16);
    const int sizes[][2] = {{0, 16}, {256, 16}, {255, 255}, {1, 1}, {-5, 16}, {32, 32}};
    for (const auto& size : sizes) {
        draw.SetFontSize(size[0]);
        EXPECT_EQ(draw.GetFontSize(), size[1]) << size[0];
    }
}

TEST(Mouse, MouseXAndMouseYGiveTheClientPositionEachPolledAnew) {
    std::vector<int> seen;
    RunDrawing([&](DrawingApp& app) {
        for (POINT at : {POINT{123, 45}, POINT{0, 479}}) {
            const POINT screen = kivo::panel::client_point(CSystem::GetHwnd(), at.x, at.y);
            kivo::panel::move_mouse(screen.x, screen.y);
            seen.push_back(app.MouseX());
            seen.push_back(app.MouseY());
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{123, 45, 0, 479}));
}

} // namespace

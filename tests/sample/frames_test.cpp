// The game's frames on the in-memory desktop, read from the screen while the main script is
// held in the composition hook of the frame after: the first frame against its reference
// picture, the walk's two frames, the stars' way out at the left edge and back in at the
// right, the score's box, the key color, and full screen against the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include <sample/main_script.h>
#include <script/loop_stack.h>

#include "sample_run.h"
#include "testing/ddraw_panel.h"
#include "testing/gdi_compare.h"
#include "testing/gdi_png.h"

using namespace sample_test;
namespace panel = kivo::panel;
namespace ddpanel = kivo::testing::ddraw;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr POINT kMouse{150, 200}; // where no star passes in the frames read here
const panel::Rgba kBlack{0, 0, 0, 255};

// The text lines' boxes: "SCORE" at (100, 0), the score at (320, 0), 32 pixels high.
const RECT kTextAreas[] = {{100, 0, 180, 32}, {320, 0, 400, 32}};

// The game, counting the stamps each frame makes, and with a sky of its own painted on the
// drawing surface before chosen passes (the game's sky is black, like the boxes under its
// texts, so a box shows only on another sky).
class Game : public TestedSample {
  public:
    int StampSprite(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                    int zoomWidth, int zoomHeight, int useKey) override {
        {
            std::lock_guard lock(m_mutex);
            m_stamps.push_back({gate.Frames() + 1, x, y, w, h, surface});
        }
        return CSampleApp::StampSprite(x, y, w, h, sourceX, sourceY, surface, zoomWidth, zoomHeight,
                                       useKey);
    }

    // The same frame loop as the game's, with the sky painted before the chosen passes.
    void Main() override {
        if (skyBefore.empty()) return CSampleApp::Main();
        kivo::sample::MainScript script(*this);
        LoopPush(0);
        for (int64_t pass = 1;; ++pass) {
            if (skyBefore.count(pass)) FillBox(0, 0, kWidth, kHeight, kSky, XDRAW_TARGET);
            script.Pass();
            LoopStep();
        }
    }

    struct Stamp {
        int64_t frame;
        int x, y, w, h;
        int surface;
    };
    std::vector<Stamp> Stamps() {
        std::lock_guard lock(m_mutex);
        return m_stamps;
    }

    static constexpr COLORREF kSky = RGB(40, 60, 200);
    std::set<int64_t> skyBefore;

  private:
    std::mutex m_mutex;
    std::vector<Stamp> m_stamps;
};

Game game;

// A picture of the game's folder, keyed over `sky` as the screen should show it.
panel::RgbaImage Keyed(const char* name, panel::Rgba sky) {
    const std::string path = std::string(KIVO_SAMPLE_PICTURES_DIR) + "/" + name;
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    panel::RgbaImage image = panel::RgbaImage::filled(info.bmWidth, info.bmHeight, sky);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c != 0xFF00FF) image.at(x, y) = {GetRValue(c), GetGValue(c), GetBValue(c), 255};
        }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return image;
}

// The part of `frame` at (x, y) of the picture's size.
panel::RgbaImage Cut(const panel::RgbaImage& frame, int x, int y, int w, int h) {
    return frame.cropped(RECT{x, y, x + w, y + h});
}

// The frame with the text lines' boxes painted over, for exact comparisons elsewhere.
panel::RgbaImage WithoutTexts(panel::RgbaImage frame) {
    for (const RECT& area : kTextAreas)
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                frame.at(x, y) = kBlack;
    return frame;
}

// Reads frame `frame` off the screen (windowed) while the script waits in the next one.
panel::RgbaImage ShownFrame(HWND window, int64_t frame) {
    EXPECT_TRUE(game.gate.HoldAt(frame + 1)) << "frame " << frame << " went by";
    EXPECT_TRUE(game.gate.WaitHeld());
    return ReadClient(window);
}

std::string CompareWithReference(const panel::RgbaImage& actual, const std::string& name) {
    const std::string reference = std::string(KIVO_SAMPLE_REFERENCE_DIR) + "/" + name + ".png";
    if (const char* update = std::getenv("KIVO_UPDATE_REFERENCES");
        update && std::string(update) == "1")
        return panel::save_png(reference, actual) ? std::string() : "cannot write " + reference;
    const auto output = std::filesystem::temp_directory_path() / "kivo_sample_output";
    std::filesystem::create_directories(output);
    const std::string stem = (output / name).string();
    auto expected = panel::load_png(reference);
    if (!expected) {
        panel::save_png(stem + ".actual.png", actual);
        return "no reference " + reference + "; the picture is in " + stem + ".actual.png";
    }
    // Exact where no text is drawn; the texts' glyph edges may differ a little.
    auto exact = panel::compare_and_save(WithoutTexts(actual), WithoutTexts(*expected), {}, stem);
    if (!exact.matches) return exact.describe();
    for (const RECT& area : kTextAreas) {
        auto texts = panel::compare_and_save(actual.cropped(area), expected->cropped(area),
                                             {64, 0.05}, stem + ".text");
        if (!texts.matches) return texts.describe();
    }
    return {};
}

// Points the mouse at a client point before the script starts, and holds the script in
// its first frame.
void PointAfterInit(POINT at) {
    game.afterInit = [at] { MoveMouseToClient(CSystem::GetHwnd(), at.x, at.y); };
    game.gate.HoldAt(1);
}

} // namespace

// Frame 1: the stars where the generator puts them (41, 227 and 574, 100 first), "SCORE"
// and "0", the fixed star at 100, 100 and the alien at the mouse, on a black sky with no
// key color left anywhere.
TEST(Frames, TheFirstFrameIsTheReferencePicture) {
    panel::use_virtual_clock();
    panel::set_clock_step_on_read(1);
    EnterPicturesFolder();
    PointAfterInit(kMouse);
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const panel::RgbaImage frame = ShownFrame(window, 1);
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        EXPECT_EQ(CompareWithReference(frame, "first_frame"), "");

        const panel::RgbaImage star = Keyed("star2.bmp", kBlack);
        EXPECT_EQ(Cut(frame, 41, 227, 16, 16), star);
        EXPECT_EQ(Cut(frame, 574, 100, 16, 16), star);
        EXPECT_EQ(Cut(frame, 100, 100, 16, 16), star);
        EXPECT_EQ(Cut(frame, kMouse.x, kMouse.y, 32, 32), Keyed("s01.bmp", kBlack));
        int white = 0;
        for (const panel::Rgba& p : frame.pixels) {
            EXPECT_FALSE(p.r == 255 && p.g == 0 && p.b == 255) << "key color on the screen";
            white += p.r == 255 && p.g == 255 && p.b == 255;
        }
        EXPECT_GT(white, 40) << "the texts are white";
    });
    EXPECT_EQ(result, 0);
}

// Frames 1-7 show s01, 8-15 s02, 16 s01 again: the counter runs 1..15, 0, 1, ...
TEST(Frames, TheAlienWalksWithItsTwoFramesEightFramesEach) {
    EnterPicturesFolder();
    PointAfterInit(kMouse);
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const panel::RgbaImage first = Keyed("s01.bmp", kBlack);
        const panel::RgbaImage second = Keyed("s02.bmp", kBlack);
        const struct {
            int64_t frame;
            const panel::RgbaImage& alien;
        } cases[] = {{7, first}, {8, second}, {15, second}, {16, first}, {24, second}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.frame);
            const panel::RgbaImage frame = ShownFrame(window, c.frame);
            EXPECT_EQ(Cut(frame, kMouse.x, kMouse.y, 32, 32), c.alien);
        }
    });
    EXPECT_EQ(result, 0);
}

// The generator's sequence worked out apart from the game: state × 214013 + 2531011, bits
// 16-30 of it.
class Sequence {
  public:
    int32_t Next(int32_t n) {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int32_t>((m_state >> 16) & 0x7FFF) % n;
    }

  private:
    uint32_t m_state = 1;
};

// Each pass stamps the 30 stars from X, Y drawn in turn, then the alien at the mouse, then
// the fixed star at (100, 100). The star image is cached first, on sprite surface 0; s01
// takes surface 1 on the first pass and s02 surface 2 on the pass that first shows it; the
// frame loop's one entry stays on the loop stack with its count 0.
TEST(Frames, EachPassStampsTheStarsTheAlienAndTheFixedStarFromTheirCacheSlots) {
    EnterPicturesFolder();
    PointAfterInit(kMouse);
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        ShownFrame(window, 9);
        EXPECT_EQ(LoopDepth(), 1);
        EXPECT_EQ(LoopTop(), 0);

        Sequence random;
        POINT starts[kivo::sample::MainScript::kStarCount];
        for (POINT& start : starts) {
            start.x = random.Next(kWidth);
            start.y = random.Next(kHeight);
        }
        std::vector<std::vector<Game::Stamp>> byFrame(11);
        for (const auto& stamp : game.Stamps())
            if (stamp.frame <= 10) byFrame[static_cast<size_t>(stamp.frame)].push_back(stamp);
        for (int64_t frame = 1; frame <= 9; ++frame) {
            SCOPED_TRACE(frame);
            const auto& stamps = byFrame[static_cast<size_t>(frame)];
            ASSERT_EQ(stamps.size(), 32u);
            for (size_t star = 0; star < 30; ++star) {
                SCOPED_TRACE(star);
                EXPECT_EQ(stamps[star].x, starts[star].x - (frame - 1));
                EXPECT_EQ(stamps[star].y, starts[star].y);
                EXPECT_EQ(stamps[star].surface, 0);
            }
            EXPECT_EQ(stamps[30].x, kMouse.x);
            EXPECT_EQ(stamps[30].y, kMouse.y);
            EXPECT_EQ(stamps[30].surface, frame < 8 ? 1 : 2);
            EXPECT_EQ(stamps[31].x, 100);
            EXPECT_EQ(stamps[31].y, 100);
            EXPECT_EQ(stamps[31].surface, 0);
        }
    });
    EXPECT_EQ(result, 0);
}

// Star 0 starts at x = 41: frame 92 draws it at -50 (nothing of it on the screen), and
// frame 93 at 640, just right of the screen; frame 94 shows its first column at 639.
TEST(Frames, AStarIsDrawnAtMinus50AndThenStartsAgainAt640) {
    EnterPicturesFolder();
    PointAfterInit(kMouse);
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const panel::RgbaImage frame = ShownFrame(window, 94);
        std::vector<int> starZeroX;
        for (const auto& stamp : game.Stamps())
            if (stamp.y == 227 && stamp.w == 16 && stamp.frame >= 90 && stamp.frame <= 94)
                starZeroX.push_back(stamp.x);
        EXPECT_EQ(starZeroX, (std::vector<int>{-48, -49, -50, 640, 639}));
        const panel::RgbaImage star = Keyed("star2.bmp", kBlack);
        EXPECT_EQ(Cut(frame, 639, 227, 1, 16), Cut(star, 0, 0, 1, 16));
    });
    EXPECT_EQ(result, 0);
}

// On a sky of another color the boxes under the texts show: "SCORE" 80 pixels wide, the
// score 16 pixels per digit (16 for 9, 32 for 10, 48 for 100), 32 high; and the keyed
// pictures show the sky around their shapes.
TEST(Frames, TheScoresBoxWidensWithEachDigitAndTheKeyShowsTheSky) {
    EnterPicturesFolder();
    PointAfterInit(kMouse);
    game.skyBefore = {10, 11, 100, 101};
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const panel::Rgba sky{40, 60, 200, 255};
        const struct {
            int64_t frame;
            int scoreBoxWidth;
        } cases[] = {{10, 16}, {11, 32}, {100, 32}, {101, 48}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.frame);
            const panel::RgbaImage frame = ShownFrame(window, c.frame);
            // Each box: sky just outside it, and a black corner inside (the glyphs leave the
            // box's bottom row black at its left edge).
            const struct {
                int left;
                int width;
            } boxes[] = {{100, 80}, {320, c.scoreBoxWidth}};
            for (const auto& box : boxes) {
                EXPECT_EQ(frame.at(box.left, 31), kBlack);
                EXPECT_EQ(frame.at(box.left + box.width - 1, 31), kBlack);
                EXPECT_EQ(frame.at(box.left + box.width, 31), sky) << "box at " << box.left;
                EXPECT_EQ(frame.at(box.left - 1, 31), sky);
                EXPECT_EQ(frame.at(box.left, 32), sky);
            }
            EXPECT_EQ(Cut(frame, kMouse.x, kMouse.y, 32, 32),
                      Keyed(c.frame % 16 < 8 ? "s01.bmp" : "s02.bmp", sky));
            EXPECT_EQ(Cut(frame, 100, 100, 16, 16), Keyed("star2.bmp", sky));
        }
    });
    EXPECT_EQ(result, 0);
}

// With the pointer above and left of the client area the alien is drawn at negative
// coordinates, cut at the frame's edges.
TEST(Frames, TheAlienIsCutAtTheTopLeftCorner) {
    EnterPicturesFolder();
    PointAfterInit({-10, -12});
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const panel::RgbaImage frame = ShownFrame(window, 1);
        EXPECT_EQ(Cut(frame, 0, 0, 22, 20), Cut(Keyed("s01.bmp", kBlack), 10, 12, 22, 20));
    });
    EXPECT_EQ(result, 0);
}

namespace {

// A picture cut to 5-6-5, as a 16-bit surface holds it.
panel::RgbaImage To565(panel::RgbaImage image) {
    for (panel::Rgba& p : image.pixels)
        p = {static_cast<std::uint8_t>(p.r & 0xF8), static_cast<std::uint8_t>(p.g & 0xFC),
             static_cast<std::uint8_t>(p.b & 0xF8), 255};
    return image;
}

panel::RgbaImage FromFullScreen(const ddpanel::Frame& frame) {
    panel::RgbaImage image = panel::RgbaImage::filled(frame.width, frame.height, kBlack);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t v = frame.pixel(x, y);
            image.at(x, y) = {static_cast<std::uint8_t>((v >> 11 & 0x1F) << 3),
                              static_cast<std::uint8_t>((v >> 5 & 0x3F) << 2),
                              static_cast<std::uint8_t>((v & 0x1F) << 3), 255};
        }
    return image;
}

} // namespace

// The game asks for 640 × 480 at 16 bits on the full screen: its first frame there is the
// reference picture at that depth, exact where no text is drawn.
TEST(Frames, TheFirstFrameOnTheFullScreenIsTheWindowedOneAt16Bits) {
    panel::use_virtual_clock();
    panel::set_clock_step_on_read(1);
    EnterPicturesFolder();
    game.afterInit = [] {
        game.ToggleScreenMode(); // as F1 does; the first Present carries it out
        // The mouse input measures the full-screen window as if it had a frame: the pointer
        // goes where the script reads the mouse at kMouse.
        MoveMouseToClient(CSystem::GetHwnd(), kMouse.x, kMouse.y);
        POINT cursor{};
        GetCursorPos(&cursor);
        panel::move_mouse(cursor.x + kMouse.x - game.MouseX(), cursor.y + kMouse.y - game.MouseY());
    };
    game.gate.HoldAt(1);
    const int result = RunWithPlayer(game, [] {
        ASSERT_TRUE(game.gate.HoldAt(2));
        ASSERT_TRUE(game.gate.WaitHeld());
        const auto shown = ddpanel::last_full_screen_frame();
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->format, kivo::formats::rgb565);
        ASSERT_EQ(shown->width, kWidth);
        ASSERT_EQ(shown->height, kHeight);
        const auto reference =
            panel::load_png(std::string(KIVO_SAMPLE_REFERENCE_DIR) + "/first_frame.png");
        ASSERT_TRUE(reference);
        const panel::RgbaImage frame = FromFullScreen(*shown);
        const auto output = std::filesystem::temp_directory_path() / "kivo_sample_output";
        std::filesystem::create_directories(output);
        const auto exact =
            panel::compare_and_save(WithoutTexts(frame), WithoutTexts(To565(*reference)), {},
                                    (output / "full_screen").string());
        EXPECT_TRUE(exact.matches) << exact.describe();
        for (const RECT& area : kTextAreas) {
            const auto texts = panel::compare_images(frame.cropped(area),
                                                     To565(*reference).cropped(area), {64, 0.05});
            EXPECT_TRUE(texts.matches) << texts.describe();
        }
    });
    EXPECT_EQ(result, 0);
}

// The pattern and sprite tables: the cuts at the frame's edges, the refusals, hiding, and
// the order in which Present draws the sprites.
#include <gtest/gtest.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;

struct PatternCase {
    const char* name;
    int x, y, width, height, surface;
    XDRAW::Pattern stored;
};

class PatternCuts : public testing::TestWithParam<PatternCase> {};

// The tables need no window: a fresh object on the default 640 × 480 display with four
// sprite surfaces.
TEST_P(PatternCuts, StoreTheRectangleCutAtTheDisplay) {
    const PatternCase c = GetParam();
    XDRAW graphics;
    graphics.SetPattern(3, 111, 111, 1, 1, 1); // what a refused definition leaves
    graphics.SetPattern(3, c.x, c.y, c.width, c.height, c.surface);
    const XDRAW::Pattern& p = graphics.GetPattern(3);
    EXPECT_EQ(p.x, c.stored.x);
    EXPECT_EQ(p.y, c.stored.y);
    EXPECT_EQ(p.width, c.stored.width);
    EXPECT_EQ(p.height, c.stored.height);
    EXPECT_EQ(p.surface, c.stored.surface);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternCuts,
    testing::Values(PatternCase{"LeftEdge", -10, 20, 50, 40, 0, {0, 20, 40, 40, 0}},
                    PatternCase{"RightEdge", 600, 0, 64, 64, 0, {600, 0, 40, 64, 0}},
                    PatternCase{"BottomEdge", 0, 450, 64, 64, 2, {0, 450, 64, 30, 2}},
                    PatternCase{"Inside", 64, 0, 32, 32, 3, {64, 0, 32, 32, 3}},
                    PatternCase{"SurfaceAtTheCount", 0, 0, 8, 8, 4, {111, 111, 1, 1, 1}},
                    PatternCase{"NegativeSurface", 0, 0, 8, 8, -1, {111, 111, 1, 1, 1}}),
    [](const testing::TestParamInfo<PatternCase>& param) { return std::string(param.param.name); });

TEST(PatternTable, IndexesOutsideTheTableChangeNothing) {
    XDRAW graphics;
    graphics.SetPattern(-1, 1, 2, 3, 4, 0);
    graphics.SetPattern(1000, 1, 2, 3, 4, 0);
    EXPECT_EQ(graphics.GetPattern(999).width, 0);
    EXPECT_EQ(graphics.GetPattern(0).width, 0);
}

struct SpriteCase {
    const char* name;
    int index, x, y, pattern;
    int storedX, storedY, width, height, sourceX, sourceY;
};

class SpriteCuts : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteCuts, StoreTheVisiblePartAndItsSource) {
    const SpriteCase c = GetParam();
    XDRAW graphics;
    graphics.SetPattern(5, 64, 0, 32, 32, 2);
    graphics.SetSprite(0, 1, 1, 5, 0, 0, 0);
    graphics.SetSprite(c.index, c.x, c.y, c.pattern, 7, 9, 4);
    const XDRAW::Sprite& s = graphics.GetSprite(0);
    EXPECT_EQ(s.x, c.storedX);
    EXPECT_EQ(s.y, c.storedY);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.sourceX, c.sourceX);
    EXPECT_EQ(s.sourceY, c.sourceY);
    EXPECT_EQ(s.surface, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, SpriteCuts,
    testing::Values(SpriteCase{"LeftEdge", 0, -8, 100, 5, 0, 100, 24, 32, 72, 0},
                    SpriteCase{"TopEdge", 0, 10, -30, 5, 10, 0, 32, 2, 64, 30},
                    SpriteCase{"BottomRightCorner", 0, 630, 470, 5, 630, 470, 10, 10, 64, 0},
                    SpriteCase{"WhollyRightOfTheFrame", 0, 700, 10, 5, 700, 10, -60, 32, 64, 0},
                    SpriteCase{"AtTheRightEdge", 0, 640, 10, 5, 640, 10, 0, 32, 64, 0},
                    SpriteCase{"PatternOutsideTheTable", 0, 50, 50, 1000, 1, 1, 32, 32, 64, 0},
                    SpriteCase{"IndexOutsideTheTable", -1, 50, 50, 5, 1, 1, 32, 32, 64, 0}),
    [](const testing::TestParamInfo<SpriteCase>& param) { return std::string(param.param.name); });

TEST(SpriteTable, ASpriteKeepsItsCopyOfThePatternAndTheArgumentsItWasPlacedWith) {
    XDRAW graphics;
    graphics.SetPattern(5, 64, 0, 32, 32, 2);
    graphics.SetSprite(7, 10, 10, 5, 64, 48, 8);
    graphics.SetPattern(5, 0, 0, 8, 8, 1);
    const XDRAW::Sprite& s = graphics.GetSprite(7);
    EXPECT_EQ(s.width, 32);
    EXPECT_EQ(s.surface, 2);
    EXPECT_EQ(s.zoomWidth, 64);
    EXPECT_EQ(s.zoomHeight, 48);
    EXPECT_EQ(s.blendMode, 8);
}

// A pattern never defined is all zeros: a sprite made from it inside the frame is empty.
TEST(SpriteTable, ASpriteOfAnUndefinedPatternIsEmpty) {
    XDRAW graphics;
    graphics.SetSprite(4, 50, 60, 9, 0, 0, 0);
    const XDRAW::Sprite& s = graphics.GetSprite(4);
    EXPECT_EQ(s.x, 50);
    EXPECT_EQ(s.y, 60);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.sourceX, 0);
    EXPECT_EQ(s.surface, 0);
}

TEST(SpriteTable, HidingEmptiesTheEntryAndPlacingItAgainShowsIt) {
    XDRAW graphics;
    graphics.SetPattern(5, 64, 0, 32, 32, 2);
    graphics.SetSprite(7, 10, 20, 5, 0, 0, 0);
    graphics.HideSprite(7);
    EXPECT_EQ(graphics.GetSprite(7).width, 0);
    EXPECT_EQ(graphics.GetSprite(7).height, 0);
    EXPECT_EQ(graphics.GetSprite(7).x, 10); // the other fields stay
    graphics.HideSprite(1000);
    graphics.HideSprite(-1);
    graphics.SetSprite(7, 10, 20, 5, 0, 0, 0);
    EXPECT_EQ(graphics.GetSprite(7).width, 32);
}

// Present draws entry 999 first and entry 0 last: the lower index is on top. Entries that
// are empty are skipped; an entry wholly right of the frame is drawn as it stands, which
// DirectDraw refuses.
TEST(SpriteTable, PresentDrawsTheLowerIndexOnTop) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        self.FillBox(0, 0, 32, 32, RGB(255, 0, 0), 0);
        self.FillBox(32, 0, 32, 32, RGB(0, 0, 255), 0);
        self.SetPattern(0, 0, 0, 32, 32, 0);
        self.SetPattern(1, 32, 0, 32, 32, 0);
        self.SetSprite(0, 100, 100, 0, 0, 0, 0); // red
        self.SetSprite(1, 116, 100, 1, 0, 0, 0); // blue, under the red one
        self.SetSprite(2, 700, 100, 1, 0, 0, 0); // width -60
        self.Present();
        EXPECT_EQ(self.ReadPixel(120, 110, XDRAW_BACK), RGB(255, 0, 0));
        EXPECT_EQ(self.ReadPixel(140, 110, XDRAW_BACK), RGB(0, 0, 255));
        self.HideSprite(0);
        self.Present();
        EXPECT_EQ(self.ReadPixel(120, 110, XDRAW_BACK), RGB(0, 0, 255));
        EXPECT_EQ(self.ReadPixel(105, 110, XDRAW_BACK), RGB(0, 0, 0));
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

} // namespace

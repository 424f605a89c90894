// Comparing pictures: the per-channel tolerance, the allowed fraction of differing
// pixels, the count and first difference reported, and the files saved on a mismatch.
#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"
#include "testing/gdi_compare.h"
#include "testing/gdi_png.h"

namespace {

using namespace kivo::panel;

// A 10 × 10 gray picture.
RgbaImage gray() {
    // 100 pixels in all, so a fraction of 0.03 means three of them; channels at 100 leave room to
    // change up or down.
    return RgbaImage::filled(10, 10, {100, 100, 100, 255});
}

// One change to the gray picture and the result it must give. The differing count covers pixels
// beyond the channel limit and is independent of the verdict: three may differ and the pictures
// still match.
struct ToleranceCase {
    // Also becomes part of the test's name through the generator below, so it must be unique and
    // use only letters, digits and underscores.
    const char* name;
    int changed_pixels; // the first n pixels in row order get `changed`
    Rgba changed;
    Tolerance tolerance;
    bool matches;
    std::size_t differing;
    friend std::ostream& operator<<(std::ostream& out, const ToleranceCase& c) {
        return out << c.name;
    }
};

class ToleranceRules : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ToleranceRules, CountAndVerdict) {
    const ToleranceCase c = GetParam();
    const RgbaImage expected = gray();
    RgbaImage actual = expected;
    for (int i = 0; i < c.changed_pixels; ++i)
        actual.pixels[static_cast<std::size_t>(i)] = c.changed;

    const Comparison result = compare_images(actual, expected, c.tolerance);
    EXPECT_EQ(result.matches, c.matches) << result.describe();
    EXPECT_EQ(result.differing, c.differing);
    EXPECT_EQ(result.total, 100u);
    // Changes start at pixel 0, so a counted difference is first met at (0, 0). Changes within the
    // channel limit count as none, and then no first difference may be reported.
    if (c.differing > 0) {
        ASSERT_TRUE(result.first_difference);
        EXPECT_EQ(result.first_difference->x, 0);
        EXPECT_EQ(result.first_difference->y, 0);
        EXPECT_EQ(result.actual_there, c.changed);
        EXPECT_EQ(result.expected_there, expected.at(0, 0));
    } else {
        EXPECT_FALSE(result.first_difference);
    }
}

// Both limits are inclusive: 110 against 100 passes a channel limit of 10 and 111 fails; 3 of 100
// pixels pass 0.03 and 4 fail. The largest channel difference decides, so 40 in blue exceeds 39
// though the other channels agree. Tolerances out of range act as the nearest valid one, -5 as 0
// and 7.0 as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToleranceRules,
    ::testing::Values(
        ToleranceCase{"identical", 0, {}, {}, true, 0},
        ToleranceCase{"one_step_exact", 1, {101, 100, 100, 255}, {0, 0.0}, false, 1},
        ToleranceCase{"at_the_channel_limit", 5, {110, 90, 100, 255}, {10, 0.0}, true, 0},
        ToleranceCase{"one_past_the_limit", 5, {111, 100, 100, 255}, {10, 0.0}, false, 5},
        ToleranceCase{"worst_channel_counts", 1, {100, 100, 140, 255}, {39, 0.0}, false, 1},
        ToleranceCase{"alpha_counts", 1, {100, 100, 100, 0}, {254, 0.0}, false, 1},
        ToleranceCase{"fraction_allows_exactly", 3, {0, 0, 0, 255}, {0, 0.03}, true, 3},
        ToleranceCase{"fraction_one_short", 4, {0, 0, 0, 255}, {0, 0.03}, false, 4},
        ToleranceCase{"negative_channel_is_zero", 0, {}, {-5, 0.0}, true, 0},
        ToleranceCase{"fraction_above_one_is_all", 100, {0, 0, 0, 255}, {0, 7.0}, true, 100}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Comparison, DifferentSizesNeverMatch) {
    // This tolerance would accept any pixels, so only the size can cause the mismatch.
    const Comparison result = compare_images(RgbaImage::filled(10, 9, {}), gray(), {255, 1.0});
    EXPECT_FALSE(result.matches);
    EXPECT_FALSE(result.same_size);
    EXPECT_NE(result.describe().find("size"), std::string::npos);
}

TEST(Comparison, FirstDifferenceIsInRowOrderAndDescribed) {
    RgbaImage actual = gray();
    // Row 2 comes before row 4 although column 3 lies left of column 7; a scan by columns would
    // report (3, 4).
    actual.at(7, 2) = {0, 0, 0, 255};
    actual.at(3, 4) = {0, 0, 0, 255};
    const Comparison result = compare_images(actual, gray());
    ASSERT_TRUE(result.first_difference);
    EXPECT_EQ(result.first_difference->x, 7);
    EXPECT_EQ(result.first_difference->y, 2);
    EXPECT_EQ(result.describe(),
              "2 of 100 pixels differ, first at (7, 2): (0,0,0,255) instead of (100,100,100,255)");
}

TEST(Comparison, MismatchSavesActualAndDiff) {
    gdipanel_test::TempFolder folder;
    RgbaImage actual = gray();
    actual.at(4, 6) = {250, 250, 250, 255};
    // Nothing in this test creates the out folder, and save_png alone refuses a path in a missing
    // folder, so compare_and_save has to make it.
    const std::string stem = folder.file("out/case");

    const Comparison result = compare_and_save(actual, gray(), {}, stem);
    EXPECT_FALSE(result.matches);
    ASSERT_EQ(result.saved.size(), 2u);
    EXPECT_NE(result.describe().find(stem + ".diff.png"), std::string::npos);

    EXPECT_EQ(load_png(stem + ".actual.png"), actual);
    auto diff = load_png(stem + ".diff.png");
    ASSERT_TRUE(diff);
    // Differing pixels come out pure red, equal ones at a quarter of their gray, 100 / 4 = 25,
    // with full alpha.
    EXPECT_EQ(diff->at(4, 6), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(diff->at(0, 0), (Rgba{25, 25, 25, 255}));
}

TEST(Comparison, MatchOrSizeMismatchSavesOnlyWhatMakesSense) {
    gdipanel_test::TempFolder folder;
    const Comparison same = compare_and_save(gray(), gray(), {}, folder.file("same"));
    EXPECT_TRUE(same.matches);
    EXPECT_TRUE(same.saved.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("same.actual.png")));

    // Pictures of different sizes have no pixel-by-pixel diff, so only the actual one is saved.
    const Comparison sized =
        compare_and_save(RgbaImage::filled(3, 3, {}), gray(), {}, folder.file("sized"));
    ASSERT_EQ(sized.saved.size(), 1u);
    EXPECT_EQ(sized.saved[0], folder.file("sized.actual.png"));
}

} // namespace

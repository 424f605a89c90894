#include "testing/gdi_screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "testing/gdi_compare.h"
#include "testing/gdi_png.h"

namespace kivo::panel {
namespace {

bool same_color(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool is_flat(Rgba pixel, const std::vector<Rgba>& flat_colors) {
    return std::any_of(flat_colors.begin(), flat_colors.end(),
                       [&](Rgba flat) { return same_color(pixel, flat); });
}

// One flag per pixel, row by row.
class Mask {
  public:
    Mask(int width, int height)
        : m_width(width), m_height(height),
          m_bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false) {}
    bool at(int x, int y) const { return m_bits[index(x, y)]; }
    void set(int x, int y, bool value) { m_bits[index(x, y)] = value; }
    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }
    int m_width;
    int m_height;
    std::vector<bool> m_bits;
};

// The anti-aliased pixels of either picture, grown by `margin` in every direction.
Mask text_pixels(const RgbaImage& actual, const RgbaImage& expected, const ScreenshotTolerance& t) {
    Mask seeds(expected.width, expected.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            seeds.set(x, y,
                      !is_flat(expected.at(x, y), t.flat_colors) ||
                          !is_flat(actual.at(x, y), t.flat_colors));
    Mask grown(expected.width, expected.height);
    const int margin = std::max(t.text_margin, 0);
    for (int y = 0; y < seeds.height(); ++y)
        for (int x = 0; x < seeds.width(); ++x) {
            if (!seeds.at(x, y)) continue;
            for (int gy = std::max(0, y - margin); gy <= std::min(seeds.height() - 1, y + margin);
                 ++gy)
                for (int gx = std::max(0, x - margin);
                     gx <= std::min(seeds.width() - 1, x + margin); ++gx)
                    grown.set(gx, gy, true);
        }
    return grown;
}

// The bounding boxes of the mask's groups of touching pixels.
std::vector<RECT> boxes_of(Mask mask) {
    std::vector<RECT> boxes;
    std::vector<POINT> pending;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (!mask.at(x, y)) continue;
            RECT box{x, y, x + 1, y + 1};
            mask.set(x, y, false);
            pending.push_back({x, y});
            while (!pending.empty()) {
                const POINT p = pending.back();
                pending.pop_back();
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x + 1);
                box.bottom = std::max(box.bottom, p.y + 1);
                const POINT neighbours[] = {
                    {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
                for (const POINT n : neighbours) {
                    if (n.x < 0 || n.y < 0 || n.x >= mask.width() || n.y >= mask.height()) continue;
                    if (!mask.at(n.x, n.y)) continue;
                    mask.set(n.x, n.y, false);
                    pending.push_back(n);
                }
            }
            boxes.push_back(box);
        }
    return boxes;
}

int largest_channel_difference(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
}

} // namespace

std::string ScreenshotComparison::describe() const {
    std::ostringstream out;
    if (!same_size) {
        out << "the pictures differ in size";
    } else {
        out << differing_outside_text << " pixels differ outside text";
        if (first_outside_text)
            out << ", first at (" << first_outside_text->x << ", " << first_outside_text->y
                << "): " << actual_there << " instead of " << expected_there;
        out << "; " << failing_boxes.size() << " of " << text_boxes.size() << " text boxes differ";
        for (const RECT& box : failing_boxes)
            out << ' ' << box;
    }
    for (const std::string& path : saved)
        out << "; saved " << path;
    return out.str();
}

ScreenshotComparison compare_screenshots(const RgbaImage& actual, const RgbaImage& expected,
                                         const ScreenshotTolerance& tolerance) {
    ScreenshotComparison result;
    result.same_size = actual.width == expected.width && actual.height == expected.height;
    if (!result.same_size) return result;
    result.text_boxes = boxes_of(text_pixels(actual, expected, tolerance));

    Mask in_text(expected.width, expected.height);
    for (const RECT& box : result.text_boxes)
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                in_text.set(x, y, true);

    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            if (in_text.at(x, y) || same_color(actual.at(x, y), expected.at(x, y))) continue;
            if (result.differing_outside_text++ == 0) {
                result.first_outside_text = POINT{x, y};
                result.actual_there = actual.at(x, y);
                result.expected_there = expected.at(x, y);
            }
        }

    for (const RECT& box : result.text_boxes) {
        std::size_t differing = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (largest_channel_difference(actual.at(x, y), expected.at(x, y)) >
                    tolerance.text_channel)
                    ++differing;
        const auto area = static_cast<double>((box.right - box.left) * (box.bottom - box.top));
        if (static_cast<double>(differing) > tolerance.text_fraction * area)
            result.failing_boxes.push_back(box);
    }
    result.matches = result.differing_outside_text == 0 && result.failing_boxes.empty();
    return result;
}

ScreenshotComparison compare_screenshots_and_save(const RgbaImage& actual,
                                                  const RgbaImage& expected,
                                                  const ScreenshotTolerance& tolerance,
                                                  const std::string& stem) {
    ScreenshotComparison result = compare_screenshots(actual, expected, tolerance);
    if (result.matches) return result;
    const std::filesystem::path folder = std::filesystem::path(stem).parent_path();
    std::error_code ignored; // a folder that cannot be made shows as files not saved
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const std::string actual_path = stem + ".actual.png";
    if (save_png(actual_path, actual)) result.saved.push_back(actual_path);
    if (result.same_size) {
        const std::string diff_path = stem + ".diff.png";
        if (save_png(diff_path, difference_image(actual, expected, Tolerance{})))
            result.saved.push_back(diff_path);
    }
    return result;
}

} // namespace kivo::panel

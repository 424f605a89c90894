// Draws the sample's three pictures and writes them as 24-bit BMP files into the folder
// given on the command line: s01.bmp and s02.bmp, the two frames of the little walking
// alien that follows the mouse (32 x 32), and star2.bmp, the star of the star field
// (16 x 16). Pixels the shapes do not cover are magenta (0xFF00FF), the sprite surfaces'
// key color, so they are transparent on the screen.
//
// Shapes are sampled 8 x 8 times per pixel. Their edges are blended towards black rather
// than towards the key color: the pictures are shown on a black sky, where a dark rim
// looks smooth and a magenta one would show as a fringe. Pixels covered less than
// kKeyBelow are left transparent.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Color {
    double r, g, b;
};

// A shape: true where the point (x, y), in pixels, lies inside it.
using Shape = std::function<bool(double x, double y)>;
// A fill: the color of the shape at a point, for gradients and shading.
using Fill = std::function<Color(double x, double y)>;

constexpr int kSamples = 8;
constexpr double kKeyBelow = 0.4;

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

// A stroke of the given width from (x1, y1) to (x2, y2), with round ends.
Shape stroke(double x1, double y1, double x2, double y2, double width) {
    return [=](double x, double y) {
        const double vx = x2 - x1;
        const double vy = y2 - y1;
        const double along =
            std::clamp(((x - x1) * vx + (y - y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        const double dx = x - (x1 + along * vx);
        const double dy = y - (y1 + along * vy);
        return dx * dx + dy * dy <= width * width / 4;
    };
}

// A filled polygon, by the even-odd rule.
Shape polygon(std::vector<std::array<double, 2>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
                inside = !inside;
        }
        return inside;
    };
}

Shape minus(Shape shape, Shape hole) {
    return [=](double x, double y) { return shape(x, y) && !hole(x, y); };
}

// A five-pointed star, one point straight up.
Shape star(double cx, double cy, double outer, double inner) {
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return polygon(std::move(points));
}

Fill solid(Color color) {
    return [=](double, double) { return color; };
}

// Lighter towards (lx, ly), darker away from it: a ball lit from one side.
Fill lit(Color light, Color dark, double lx, double ly, double reach) {
    return [=](double x, double y) {
        const double t = std::clamp(std::hypot(x - lx, y - ly) / reach, 0.0, 1.0);
        return Color{light.r + (dark.r - light.r) * t, light.g + (dark.g - light.g) * t,
                     light.b + (dark.b - light.b) * t};
    };
}

// A picture painted shape over shape; each pixel keeps its color and how much of it the
// shapes cover.
class Picture {
  public:
    Picture(int width, int height)
        : m_width(width), m_height(height), m_color(static_cast<std::size_t>(width * height)),
          m_cover(static_cast<std::size_t>(width * height)) {}

    void paint(const Shape& shape, const Fill& fill) {
        for (int py = 0; py < m_height; ++py)
            for (int px = 0; px < m_width; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += shape(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                if (hits == 0) continue;
                const double a = static_cast<double>(hits) / (kSamples * kSamples);
                const Color c = fill(px + 0.5, py + 0.5);
                const std::size_t i = static_cast<std::size_t>(py * m_width + px);
                Color& old = m_color[i];
                old = {c.r * a + old.r * (1 - a), c.g * a + old.g * (1 - a),
                       c.b * a + old.b * (1 - a)};
                m_cover[i] = a + m_cover[i] * (1 - a);
            }
    }

    // Writes the picture as a bottom-up 24-bit BMP; false when the file cannot be written.
    bool save(const std::string& path) const {
        const int row_bytes = (m_width * 3 + 3) & ~3;
        const std::uint32_t image_bytes = static_cast<std::uint32_t>(row_bytes * m_height);
        std::vector<std::uint8_t> file;
        auto put16 = [&](std::uint32_t v) {
            file.push_back(static_cast<std::uint8_t>(v));
            file.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        // File header, then the 40-byte information header.
        put16(0x4D42);
        put32(14 + 40 + image_bytes);
        put32(0);
        put32(14 + 40);
        put32(40);
        put32(static_cast<std::uint32_t>(m_width));
        put32(static_cast<std::uint32_t>(m_height));
        put16(1);
        put16(24);
        put32(0); // BI_RGB
        put32(image_bytes);
        put32(2835); // 72 dots per inch
        put32(2835);
        put32(0);
        put32(0);
        for (int y = m_height - 1; y >= 0; --y) {
            for (int x = 0; x < m_width; ++x) {
                const auto [r, g, b] = pixel(x, y);
                file.insert(file.end(), {b, g, r});
            }
            file.resize(file.size() + static_cast<std::size_t>(row_bytes - m_width * 3));
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
        return std::fclose(out) == 0 && written;
    }

  private:
    // The shown color: magenta where too little is covered, else the paint over black.
    std::array<std::uint8_t, 3> pixel(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y * m_width + x);
        if (m_cover[i] < kKeyBelow) return {0xFF, 0x00, 0xFF};
        auto channel = [](double v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
        };
        return {channel(m_color[i].r), channel(m_color[i].g), channel(m_color[i].b)};
    }

    int m_width;
    int m_height;
    std::vector<Color> m_color;
    std::vector<double> m_cover;
};

// The alien: a round green body with a dark rim, two big eyes, an antenna and two orange
// feet. Frame 1 has the other foot up, the antenna swung over and the mouth open, so the
// two frames alternating make it walk and bob.
Picture alien(int frame) {
    const bool second = frame == 1;
    const Color rim{18, 64, 30};
    const Color feet_light{255, 178, 72};
    const Color feet_dark{196, 96, 24};
    Picture p(32, 32);

    // Feet behind the body, one lifted.
    const double left_foot_y = second ? 28.9 : 26.9;
    const double right_foot_y = second ? 26.9 : 28.9;
    p.paint(ellipse(10.5, left_foot_y, 4.4, 2.9), solid(rim));
    p.paint(ellipse(21.5, right_foot_y, 4.4, 2.9), solid(rim));
    p.paint(ellipse(10.5, left_foot_y, 3.4, 1.9),
            lit(feet_light, feet_dark, 9, left_foot_y - 1, 4));
    p.paint(ellipse(21.5, right_foot_y, 3.4, 1.9),
            lit(feet_light, feet_dark, 20, right_foot_y - 1, 4));

    // Antenna: a stalk and a glowing ball, swinging between the frames.
    const double tip_x = second ? 19.6 : 12.4;
    const double tip_y = 3.3;
    p.paint(stroke(16, 10, tip_x, tip_y, 2.6), solid(rim));
    p.paint(stroke(16, 10, tip_x, tip_y, 1.1), solid({120, 220, 110}));
    p.paint(ellipse(tip_x, tip_y, 2.9, 2.9), solid(rim));
    p.paint(ellipse(tip_x, tip_y, 2.0, 2.0),
            lit({255, 255, 200}, {250, 200, 40}, tip_x - 0.8, tip_y - 0.8, 2.4));

    // Body: a rim, then the body lit from the upper left.
    p.paint(ellipse(16, 18, 12.2, 10.8), solid(rim));
    p.paint(ellipse(16, 18, 11.0, 9.6), lit({160, 240, 120}, {40, 150, 60}, 11, 12, 17));

    // Eyes: whites with a dark rim, pupils looking to the right, a glint in each.
    for (double ex : {11.8, 20.2}) {
        p.paint(ellipse(ex, 16, 3.9, 4.4), solid(rim));
        p.paint(ellipse(ex, 16, 3.0, 3.5), solid({250, 250, 250}));
        p.paint(ellipse(ex + 0.9, 16.6, 1.7, 2.1), solid({24, 28, 64}));
        p.paint(ellipse(ex + 0.3, 15.6, 0.7, 0.7), solid({255, 255, 255}));
    }

    // Cheeks.
    p.paint(ellipse(7.6, 21.4, 1.7, 1.1), solid({236, 120, 130}));
    p.paint(ellipse(24.4, 21.4, 1.7, 1.1), solid({236, 120, 130}));

    // Mouth: a smile, or a small open "o" in the second frame.
    if (second) {
        p.paint(ellipse(16, 22.8, 2.1, 1.8), solid(rim));
        p.paint(ellipse(16, 23.0, 1.2, 1.0), solid({150, 40, 50}));
    } else {
        p.paint(minus(ellipse(16, 21.0, 3.4, 2.8), ellipse(16, 19.9, 3.6, 2.5)), solid(rim));
    }
    return p;
}

// The star: five points, white-hot in the middle and gold at the tips.
Picture star_picture() {
    Picture p(16, 16);
    p.paint(star(8, 8.6, 7.8, 3.4), lit({255, 255, 240}, {255, 176, 24}, 8, 8.3, 7));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Picture picture;
    } pictures[] = {{"s01.bmp", alien(0)}, {"s02.bmp", alien(1)}, {"star2.bmp", star_picture()}};
    for (const auto& [name, picture] : pictures) {
        const std::string path = folder + "/" + name;
        if (!picture.save(path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}

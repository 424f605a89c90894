/*
 * Paints a laid-out run of glyphs into a pixel buffer and returns the bounding box of what it
 * touched. paint_text cuts the clip to the target, picks an ink class by pixel format and builds
 * one ink for the text and one for the background. paint_with fills the background first when
 * asked; draw_glyphs then clips each glyph's mask and passes it row by row to the ink, which alone
 * knows how pixels are laid out. The inks check no bounds and rely on that clipping. The painting
 * templates take the ink as a type, so the format is chosen once per call.
 */
#include "core/text/text_painter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/text/glyph_blend.h"

namespace kivo::text {
namespace {

// Coverage below this leaves a pixel alone where a pixel cannot be partly text.
constexpr std::uint8_t coverage_threshold = 128;

// RGB565 and XRGB8888 (red, green and blue at bits 16, 8 and 0): a glyph row at a time,
// by the blend kernels (glyph_blend.h).
class Rgb565Ink {
  public:
    // Channels are cut to 5, 6 and 5 bits by dropping low bits: (255, 128, 0) packs as 31, 32, 0,
    // which is 0xFC00.
    explicit Rgb565Ink(Rgb color)
        : m_pixel(static_cast<std::uint16_t>((color.r >> 3) << 11 | (color.g >> 2) << 5 |
                                             color.b >> 3)) {}
    void put_row(std::uint8_t* row, int x, const std::uint8_t* coverage, int count) const {
        glyph_blends().rgb565(reinterpret_cast<std::uint16_t*>(row) + x, coverage, count, m_pixel);
    }
    void fill(std::uint8_t* row, int x, int count) const {
        std::fill_n(reinterpret_cast<std::uint16_t*>(row) + x, count, m_pixel);
    }

  private:
    std::uint16_t m_pixel;
};

// Coverage 0 gives under and 255 gives over exactly. Over 200 on under 100 at coverage 64: the sum
// is 32028, adding its high part 125 gives 32153, and the shift leaves 125.
std::uint8_t mix8(std::uint32_t over, std::uint32_t under, std::uint32_t coverage) {
    const std::uint32_t sum = over * coverage + under * (255 - coverage) + 128;
    return static_cast<std::uint8_t>((sum + (sum >> 8)) >> 8); // sum / 255, rounded
}

class Xrgb8888Ink {
  public:
    explicit Xrgb8888Ink(Rgb color)
        : m_pixel(std::uint32_t{color.r} << 16 | color.g << 8 | color.b) {}
    void put_row(std::uint8_t* row, int x, const std::uint8_t* coverage, int count) const {
        glyph_blends().xrgb8888(reinterpret_cast<std::uint32_t*>(row) + x, coverage, count,
                                m_pixel);
    }
    // Writes zero to the top byte, since m_pixel holds only 24 bits; put_row keeps whatever the
    // pixel had there.
    void fill(std::uint8_t* row, int x, int count) const {
        std::fill_n(reinterpret_cast<std::uint32_t*>(row) + x, count, m_pixel);
    }

  private:
    std::uint32_t m_pixel;
};

// Any direct-color format at 16, 24 or 32 bits, pixels read and written byte by byte.
class DirectInk {
  public:
    DirectInk(const PixelFormat& format, Rgb color)
        : m_bytes(format.bytes_per_pixel()), m_red(ChannelField::from_mask(format.red_mask)),
          m_green(ChannelField::from_mask(format.green_mask)),
          m_blue(ChannelField::from_mask(format.blue_mask)), m_color(color),
          m_pixel(m_red.encode(color.r) | m_green.encode(color.g) | m_blue.encode(color.b)) {}
    void put(std::uint8_t* row, int x, std::uint8_t coverage) const {
        std::uint8_t* at = row + static_cast<std::ptrdiff_t>(x) * m_bytes;
        // Full coverage needs no blend, so the pixel is not read and the color packed at
        // construction goes in as it is.
        if (coverage == 255) {
            write(at, m_pixel);
            return;
        }
        const std::uint32_t under = read(at);
        write(at, m_red.encode(mix8(m_color.r, m_red.decode(under), coverage)) |
                      m_green.encode(mix8(m_color.g, m_green.decode(under), coverage)) |
                      m_blue.encode(mix8(m_color.b, m_blue.decode(under), coverage)));
    }
    void fill(std::uint8_t* row, int x, int count) const {
        for (int i = 0; i < count; ++i)
            write(row + static_cast<std::ptrdiff_t>(x + i) * m_bytes, m_pixel);
    }

  private:
    // Lowest byte first, whatever the processor's own order, and without needing an aligned
    // address: the 24-bit bytes 11 22 33 (hex) read as 0x332211. write must mirror this order.
    std::uint32_t read(const std::uint8_t* at) const {
        std::uint32_t value = 0;
        for (int i = 0; i < m_bytes; ++i)
            value |= std::uint32_t{at[i]} << (8 * i);
        return value;
    }
    void write(std::uint8_t* at, std::uint32_t value) const {
        for (int i = 0; i < m_bytes; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    int m_bytes;
    ChannelField m_red, m_green, m_blue;
    Rgb m_color;
    // Declared after the channel fields because its initializer encodes with them, and members are
    // initialized in declaration order.
    std::uint32_t m_pixel;
};

// The palette entry nearest to a color; without a palette, 1-bit pixels are black (0) or
// white (1) and deeper ones take index 0.
int nearest_index(const PixelView& target, Rgb color) {
    if (!target.palette || target.palette_size <= 0) {
        // Brightness times 1000, as the three weights add up to 1000. Pure green scores 149685 and
        // becomes white; pure red scores 76245 and becomes black.
        const int light = color.r * 299 + color.g * 587 + color.b * 114;
        return target.format.bits_per_pixel == 1 && light >= 128 * 1000 ? 1 : 0;
    }
    // Entries beyond what a pixel's bits can index are ignored, so the result fits the pixel: at 4
    // bits only the first 16 count.
    const int entries = std::min(target.palette_size, 1 << target.format.bits_per_pixel);
    int best = 0, best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < entries; ++i) {
        const PaletteEntry& e = target.palette[i];
        const int dr = e.red - color.r, dg = e.green - color.g, db = e.blue - color.b;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so among equally near entries the lowest index wins.
        if (distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

// Palette formats (1, 4 and 8 bits, first pixel in the high bits): a pixel is either
// text or left alone.
class IndexedInk {
  public:
    IndexedInk(const PixelView& target, Rgb color)
        : m_bits(target.format.bits_per_pixel), m_index(nearest_index(target, color)) {}
    void put(std::uint8_t* row, int x, std::uint8_t coverage) const {
        if (coverage >= coverage_threshold) set(row, x);
    }
    void fill(std::uint8_t* row, int x, int count) const {
        for (int i = 0; i < count; ++i)
            set(row, x + i);
    }

  private:
    void set(std::uint8_t* row, int x) const {
        // Needs a depth that divides 8, which paint_text checks before it builds this ink.
        const int per_byte = 8 / m_bits;
        std::uint8_t& byte = row[x / per_byte];
        // At 1 bit, x = 10 is pixel 2 of byte 1: the shift is 8 - 1 × 3 = 5 and the mask 0x20. The
        // other pixels sharing the byte keep their bits.
        const int shift = 8 - m_bits * (x % per_byte + 1);
        const auto mask = static_cast<std::uint8_t>(((1 << m_bits) - 1) << shift);
        byte = static_cast<std::uint8_t>((byte & ~mask) | ((m_index << shift) & mask));
    }
    int m_bits;
    int m_index;
};

Rect united(const Rect& a, const Rect& b) {
    // An empty rectangle covers nothing, but its position would still stretch the union, so it is
    // passed over.
    if (a.is_empty()) return b;
    if (b.is_empty()) return a;
    return Rect::from_edges(std::min(a.left(), b.left()), std::min(a.top(), b.top()),
                            std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

// Inks without a row loop of their own put pixel by pixel, skipping bare ones.
template <typename Ink>
concept HasRowLoop = requires(const Ink& ink, std::uint8_t* row, const std::uint8_t* coverage) {
    ink.put_row(row, 0, coverage, 0);
};

template <typename Ink>
void put_row(const Ink& ink, std::uint8_t* row, int x, const std::uint8_t* coverage, int count) {
    if constexpr (HasRowLoop<Ink>) {
        ink.put_row(row, x, coverage, count);
    } else {
        for (int i = 0; i < count; ++i)
            if (coverage[i] != 0) ink.put(row, x + i, coverage[i]);
    }
}

template <typename Ink> void fill_box(const PixelView& target, const Rect& box, const Ink& ink) {
    for (int y = box.top(); y < box.bottom(); ++y)
        ink.fill(target.row(y), box.left(), box.width);
}

template <typename Ink>
Rect draw_glyphs(const PixelView& target, const Rect& clip, Point origin, const TextRun& run,
                 const Ink& ink) {
    Rect touched;
    // The origin is the top of the text cell, so the baseline lies one ascent below it. With
    // origin.y 10, ascent 12 and a glyph top of 9, the baseline is 22 and the mask starts at row
    // 13.
    const std::int64_t baseline = std::int64_t{origin.y} + run.font().metrics().ascent;
    for (const PlacedGlyph& placed : run.glyphs()) {
        const Glyph& glyph = *placed.glyph;
        const std::int64_t gx = origin.x + placed.pen_x + glyph.left;
        const std::int64_t gy = baseline - glyph.top;
        const Rect box = clip_box(gx, gy, glyph.width, glyph.height, clip);
        // Each glyph carries its own pen position, so skipping one does not shift those after it.
        if (box.is_empty()) continue;
        touched = united(touched, box);
        // Mask columns cut off at the left: a mask starting at x = -3 under a clip starting at 0
        // skips 3. Rows cut off at the top are skipped by y - gy below.
        const auto skip_x = static_cast<int>(box.left() - gx);
        for (int y = box.top(); y < box.bottom(); ++y) {
            const std::uint8_t* coverage =
                glyph.coverage.data() + static_cast<std::size_t>(y - gy) * glyph.width + skip_x;
            put_row(ink, target.row(y), box.left(), coverage, box.width);
        }
    }
    return touched;
}

template <typename Ink>
Rect paint_with(const PixelView& target, const Rect& clip, Point origin, const TextRun& run,
                const Ink& text_ink, const Ink& background_ink, bool opaque) {
    Rect touched;
    // The background has to go down before the glyphs, because partly covered pixels blend with
    // what is already there.
    if (opaque) {
        touched = clip_box(origin.x, origin.y, run.width(), run.height(), clip);
        if (!touched.is_empty()) fill_box(target, touched, background_ink);
    }
    // Glyph masks may reach outside the run's own box, so the background's box alone would not
    // cover everything painted.
    return united(touched, draw_glyphs(target, clip, origin, run, text_ink));
}

bool is_xrgb8888(const PixelFormat& f) {
    return f.bits_per_pixel == 32 && f.red_mask == 0xFF0000 && f.green_mask == 0xFF00 &&
           f.blue_mask == 0xFF;
}

} // namespace

Rect paint_text(const PixelView& target, Rect clip, Point origin, const TextRun& run,
                const TextPaint& paint) {
    // A run without glyphs paints nothing, not even an opaque background.
    if (!target.bits || run.glyphs().empty()) return {};
    clip = clip.intersected({0, 0, target.width, target.height});
    if (clip.is_empty()) return {};
    const PixelFormat& format = target.format;
    // The two formats with blend kernels are tested first, since DirectInk would accept them too;
    // other 16- and 32-bit layouts, such as swapped red and blue, fall through to it.
    if (format == formats::rgb565)
        return paint_with(target, clip, origin, run, Rgb565Ink(paint.text),
                          Rgb565Ink(paint.background), paint.opaque);
    if (is_xrgb8888(format))
        return paint_with(target, clip, origin, run, Xrgb8888Ink(paint.text),
                          Xrgb8888Ink(paint.background), paint.opaque);
    if (format.is_indexed()) {
        if (format.bits_per_pixel != 1 && format.bits_per_pixel != 4 && format.bits_per_pixel != 8)
            return {};
        return paint_with(target, clip, origin, run, IndexedInk(target, paint.text),
                          IndexedInk(target, paint.background), paint.opaque);
    }
    // Leaves 16, 24 and 32 bits, the whole-byte sizes DirectInk steps by; other depths paint
    // nothing and return an empty rectangle.
    if (format.bits_per_pixel < 16 || format.bits_per_pixel > 32 || format.bits_per_pixel % 8)
        return {};
    return paint_with(target, clip, origin, run, DirectInk(format, paint.text),
                      DirectInk(format, paint.background), paint.opaque);
}

} // namespace kivo::text

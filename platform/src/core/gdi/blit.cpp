/*
 * Copies or combines a rectangle of pixels between device contexts, converting formats on the way.
 * blit holds the pixels of the contexts involved, transfer clips the rectangle and writes it, and
 * the rectangle it returns tells the hold what changed. A plain copy goes to convert_pixels; other
 * work runs pixel by pixel on raw values, for which SourceRow first turns source pixels into the
 * destination's format. The bitwise operations therefore act on destination values, palette
 * indexes included, not on colors.
 */
#include "core/gdi/blit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/gdi/painter.h"
#include "core/gdi/pixel_hold.h"
#include "core/pixels/pixel_codec.h"
#include "core/pixels/row_convert.h"

namespace kivo::gdi {
namespace {

std::int64_t clamp32(std::int64_t v) {
    return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX);
}

std::uint32_t value_mask(int bits_per_pixel) {
    // Shifting a 32-bit value by 32 is undefined, so full-width pixels get their mask directly.
    return bits_per_pixel >= 32 ? 0xFFFFFFFFu : ((1u << bits_per_pixel) - 1);
}

// One source row as raw values of the destination's format, by the monochrome rules
// where they apply and by color otherwise.
class SourceRow {
  public:
    SourceRow(const Canvas& source, const DcState& source_state, const Canvas& dest,
              const DcState& dest_state)
        : m_source(source), m_from(source.pixels), m_to(dest.pixels) {
        // From monochrome to color, 0 bits take the destination's text color and 1 bits its
        // background color. The other way round, source pixels in the source's background color
        // become 1 and the rest 0.
        if (source.monochrome && !dest.monochrome) {
            m_mode = Mode::from_mono;
            m_zero = encode_color(dest, dest_state.text_color);
            m_one = encode_color(dest, dest_state.background_color);
        } else if (dest.monochrome && !source.monochrome) {
            m_mode = Mode::to_mono;
            // The key goes through the source's format and back, so that it is rounded the same
            // way as the decoded pixels it is compared with.
            m_key = m_from.decode(encode_color(source, source_state.background_color));
        } else if (source.pixels.format == dest.pixels.format &&
                   source.pixels.palette_size == dest.pixels.palette_size &&
                   std::equal(
                       source.pixels.palette, source.pixels.palette + source.pixels.palette_size,
                       dest.pixels.palette, [](const PaletteEntry& a, const PaletteEntry& b) {
                           return a.red == b.red && a.green == b.green && a.blue == b.blue;
                       })) {
            m_mode = Mode::raw;
        }
    }

    // Does no bounds checks: `out` needs room for `width` values, and the span from sx must lie
    // within the row, which transfer ensures by clipping.
    void read(int sx, int sy, int width, std::vector<std::uint32_t>& out) const {
        const std::uint8_t* row = m_source.pixels.row(sy);
        const int bpp = m_source.pixels.format.bits_per_pixel;
        for (int i = 0; i < width; ++i) {
            std::uint32_t raw = load_pixel(row, sx + i, bpp);
            switch (m_mode) {
            case Mode::raw:
                out[static_cast<std::size_t>(i)] = raw;
                break;
            case Mode::from_mono:
                out[static_cast<std::size_t>(i)] = (raw & 1) ? m_one : m_zero;
                break;
            case Mode::to_mono:
                out[static_cast<std::size_t>(i)] = m_from.decode(raw) == m_key ? 1 : 0;
                break;
            case Mode::color:
                out[static_cast<std::size_t>(i)] = m_to.encode(m_from.decode(raw));
                break;
            }
        }
    }

    // A plain copy that the row converters can do.
    bool is_plain_copy() const { return m_mode == Mode::raw || m_mode == Mode::color; }

  private:
    enum class Mode { raw, color, from_mono, to_mono };
    const Canvas& m_source;
    PixelCodec m_from, m_to;
    Mode m_mode = Mode::color;
    std::uint32_t m_zero = 0, m_one = 0;
    Rgb m_key;
};

std::uint32_t combine(RasterOp op, std::uint32_t d, std::uint32_t s, std::uint32_t pattern,
                      std::uint32_t black, std::uint32_t white) {
    switch (op) {
    case RasterOp::source_copy:
        return s;
    case RasterOp::not_source:
        return ~s;
    case RasterOp::source_paint:
        return d | s;
    case RasterOp::source_and:
        return d & s;
    case RasterOp::source_invert:
        return d ^ s;
    case RasterOp::dest_invert:
        return ~d;
    case RasterOp::pattern_copy:
        return pattern;
    case RasterOp::blackness:
        return black;
    case RasterOp::whiteness:
        return white;
    }
    // An operation not listed above leaves the destination pixel as it was.
    return d;
}

// The transfer itself, on pixels the hold has locked; returns the destination pixels
// touched (pixel coordinates).
Rect transfer(const PixelHold& hold, DeviceContext& dest, DeviceContext* source,
              const BlitRequest& request) {
    const Canvas& to = hold.canvas();
    if (to.is_empty()) return {};
    const std::int64_t dx = request.x + to.origin.x, dy = request.y + to.origin.y;
    Rect area = clip_box(dx, dy, request.width, request.height, to.clip);
    if (area.is_empty()) return {};

    Canvas from;
    std::int64_t shift_x = 0, shift_y = 0; // source pixel = destination pixel + shift
    if (uses_source(request.op)) {
        if (!source) return {};
        from = hold.source();
        if (from.is_empty()) return {};
        // With source_x 5, a source origin of 0 and dx 20 the shift is -15, so destination pixel
        // 22 reads source pixel 7.
        shift_x = request.source_x + from.origin.x - dx;
        shift_y = request.source_y + from.origin.y - dy;
        // The source's pixels, seen from the destination.
        Rect readable =
            clip_box(from.clip.x - shift_x, from.clip.y - shift_y, from.clip.width,
                     from.clip.height, Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX});
        // Destination pixels without a readable source pixel are left alone, not filled. With a
        // shift of -15 and a source clip from 0 to 10, the readable part is 15 to 25, so an area
        // from 20 to 40 shrinks to 20 to 25.
        area = area.intersected(readable);
        if (area.is_empty()) return {};
    }
    const int sx = static_cast<int>(clamp32(area.x + shift_x));
    const int sy = static_cast<int>(clamp32(area.y + shift_y));

    if (request.op == RasterOp::source_copy) {
        SourceRow rows(from, source->state(), to, dest.state());
        if (rows.is_plain_copy()) {
            convert_pixels(from.pixels, {sx, sy}, to.pixels, area);
            return area;
        }
    }

    const int bpp = to.pixels.format.bits_per_pixel;
    const std::uint32_t mask = value_mask(bpp);
    const std::uint32_t black = encode_color(to, 0x000000), white = encode_color(to, 0xFFFFFF);
    std::uint32_t pattern = 0;
    if (request.op == RasterOp::pattern_copy) {
        const auto& brush = dest.state().brush.object;
        // Without a brush that paints, nothing is written, and the empty rectangle reports no
        // change.
        if (!brush || brush->is_hollow()) return {};
        pattern = encode_color(to, brush->color());
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(area.width));
    std::optional<SourceRow> rows;
    // Built again here for the monochrome copies that fell through above and for the operations
    // that mix source and destination.
    if (uses_source(request.op)) rows.emplace(from, source->state(), to, dest.state());
    // Rows in an order that never reads a row already written, for blits within one bitmap.
    const bool backwards = source == &dest && sy < area.y;
    for (int i = 0; i < area.height; ++i) {
        const int y = backwards ? area.height - 1 - i : i;
        // The whole source row is buffered before its destination row is written, so a sideways
        // overlap within one row does no harm.
        if (rows) rows->read(sx, sy + y, area.width, line);
        std::uint8_t* out = to.pixels.row(area.y + y);
        for (int x = 0; x < area.width; ++x) {
            std::uint32_t d = load_pixel(out, area.x + x, bpp);
            std::uint32_t s = rows ? line[static_cast<std::size_t>(x)] : 0;
            // The mask removes the high bits that inversion sets: at 8 bits, ~0x0F is 0xFFFFFFF0
            // and is stored as 0xF0.
            store_pixel(out, area.x + x, bpp,
                        combine(request.op, d, s, pattern, black, white) & mask);
        }
    }
    return area;
}

} // namespace

// Decides both whether blit holds the source and whether transfer clips against it and reads it,
// so a new operation that reads the source must be listed here as well as in combine.
bool uses_source(RasterOp op) {
    switch (op) {
    case RasterOp::source_copy:
    case RasterOp::not_source:
    case RasterOp::source_paint:
    case RasterOp::source_and:
    case RasterOp::source_invert:
        return true;
    default:
        return false;
    }
}

void blit(DeviceContext& dest, DeviceContext* source, const BlitRequest& request) {
    if (request.width <= 0 || request.height <= 0) return;
    // A source the operation does not read is not handed to the hold. The hold must outlive
    // transfer, which works on the canvases it gives.
    PixelHold hold(dest, uses_source(request.op) ? source : nullptr);
    hold.changed(transfer(hold, dest, source, request));
}

} // namespace kivo::gdi

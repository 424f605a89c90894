/*
 * Expands an RLE stream by reading it as two-byte codes and passing the pixels one at a time to an
 * IndexWriter. The writer holds the position and drops pixels outside the image, while expand_rle
 * guards the reads from the stream. Row 0 is the first row in memory and the bottom of the
 * picture, so moving up adds to the row number.
 */
#include "core/bmp/bmp_rle.h"

namespace kivo::bmp {
namespace {

// The drawing position of the stream. Positions may run past the right edge or the top of the
// image; only pixels inside it are stored.
class IndexWriter {
  public:
    IndexWriter(const DecodedBitmap& image, std::span<std::uint8_t> rows, RleDepth depth)
        : m_rows(rows), m_row_bytes(image.row_bytes), m_four_bit(depth == RleDepth::four_bit),
          m_width(static_cast<std::size_t>(image.width)),
          m_height(static_cast<std::size_t>(image.height)) {}

    bool past_last_row() const { return m_y >= m_height; }

    // Checks against the image size only, so `rows` must really hold row_bytes * height bytes.
    void put(std::uint8_t index) {
        if (m_x < m_width && m_y < m_height) {
            std::uint8_t* row = m_rows.data() + m_y * m_row_bytes;
            if (!m_four_bit) {
                row[m_x] = index;
            } else if (m_x % 2 == 0) {
                // Replaces one nibble and keeps its neighbor: index 0xA at an even pixel turns
                // 0x3C into 0xAC.
                row[m_x / 2] = static_cast<std::uint8_t>((row[m_x / 2] & 0x0F) | (index << 4));
            } else {
                row[m_x / 2] = static_cast<std::uint8_t>((row[m_x / 2] & 0xF0) | (index & 0x0F));
            }
        }
        // Advances for dropped pixels too, so a run that is too long does not wrap into the next
        // row.
        ++m_x;
    }

    void next_line() {
        m_x = 0;
        ++m_y;
    }
    void move(std::uint8_t right, std::uint8_t up) {
        m_x += right;
        m_y += up;
    }

  private:
    std::span<std::uint8_t> m_rows;
    std::size_t m_row_bytes;
    bool m_four_bit;
    std::size_t m_width;
    std::size_t m_height;
    std::size_t m_x = 0;
    std::size_t m_y = 0;
};

constexpr std::uint8_t escape_end_of_line = 0;
constexpr std::uint8_t escape_end_of_bitmap = 1;
constexpr std::uint8_t escape_delta = 2;

} // namespace

bool expand_rle(std::span<const std::uint8_t> stream, RleDepth depth, const DecodedBitmap& image,
                std::span<std::uint8_t> rows) {
    const bool four_bit = depth == RleDepth::four_bit;
    IndexWriter writer(image, rows, depth);
    std::size_t pos = 0;
    while (!writer.past_last_row()) {
        // `pos` never exceeds the stream size, so this subtraction cannot wrap.
        if (stream.size() - pos < 2) return false;
        const std::uint8_t count = stream[pos];
        const std::uint8_t value = stream[pos + 1];
        pos += 2;
        // In RLE4, count 5 with value 0xAB draws A, B, A, B, A.
        if (count > 0) {
            // A run of `count` pixels; RLE4 alternates the high and the low nibble.
            for (std::size_t i = 0; i < count; ++i)
                writer.put(!four_bit ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            continue;
        }
        switch (value) {
        case escape_end_of_line:
            writer.next_line();
            break;
        case escape_end_of_bitmap:
            return true;
        case escape_delta:
            if (stream.size() - pos < 2) return false;
            writer.move(stream[pos], stream[pos + 1]);
            pos += 2;
            break;
        default: {
            // An absolute run of `value` pixels, its bytes padded to a 16-bit boundary.
            const std::size_t pixels = value;
            // Five RLE4 pixels take 3 bytes, and one padding byte brings `pos` forward by 4.
            const std::size_t bytes = four_bit ? (pixels + 1) / 2 : pixels;
            for (std::size_t i = 0; i < pixels; ++i) {
                std::size_t at = pos + (four_bit ? i / 2 : i);
                if (at >= stream.size()) return false;
                std::uint8_t byte = stream[at];
                writer.put(!four_bit ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
            }
            pos += bytes + (bytes & 1);
            // The last padding byte may be absent, which would leave `pos` one past the end.
            if (pos > stream.size()) pos = stream.size();
            break;
        }
        }
    }
    return true;
}

} // namespace kivo::bmp

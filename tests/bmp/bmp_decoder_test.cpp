// The decoder on small files made here: what each header version, depth and coding gives, and
// how every kind of lying header is refused.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "core/bmp/bmp_decoder.h"
#include "rgba_image.h"

namespace kivo::bmp::testing {
namespace {

// An 8-bit 4 x 2 picture with a four-color palette: the bottom row (first in the file) is
// indices 0 1 2 3, the top row 3 2 1 0.
BmpBuilder indexed_picture() {
    // The builder's defaults supply the rest: a 40-byte header, 4 x 2, 8 bits, uncompressed. The
    // file is 14 + 40 + 4 * 4 + 8 = 78 bytes with the pixels at 70, and the cutting and patching
    // cases below rely on these positions.
    BmpBuilder b;
    b.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    b.colors_used = 4;
    // Four pixels of one byte fill a row to a multiple of four bytes, so the rows carry no
    // padding.
    b.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    return b;
}

const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255},
    green{0, 255, 0, 255}, blue{0, 0, 255, 255};

// Expects the top row first, so the file's second row, 3 2 1 0, becomes blue, green, red, black.
// An ASSERT here leaves only this helper; the calling test carries on.
void expect_indexed_picture(const DecodeResult& result) {
    ASSERT_TRUE(result.ok()) << to_string(result.error);
    RgbaImage image = to_rgba(result.image);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<Rgba>{blue, green, red, black, black, red, green, blue}));
}

// ---- Refused headers ----------------------------------------------------------------------

struct RefusedCase {
    // Also becomes the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* name;
    // A function rather than the bytes, so the file is built when its test runs and not while the
    // static table is set up.
    std::function<std::vector<std::uint8_t>()> file;
    DecodeError error;
    // GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
    // would show the struct as raw bytes.
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

// Starts from a picture that decodes, so that a refusal comes from what the change did.
std::vector<std::uint8_t> with(std::function<void(BmpBuilder&)> change) {
    BmpBuilder b = indexed_picture();
    change(b);
    return b.bytes();
}

// Keeps the first size bytes. With a 40-byte header, 14 leaves the file header alone and 40 leaves
// 26 bytes of the info header. A size above the file's would pad it with zeros instead.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The picture with one 32-bit field overwritten, for values the builder cannot lay out.
std::vector<std::uint8_t> patched(std::size_t offset, std::uint32_t value) {
    // The offset counts from the start of the file: 10 is the pixel offset field, 14 the header
    // size. Setting a huge header size in the builder would make it resize its output to that
    // size.
    std::vector<std::uint8_t> bytes = indexed_picture().bytes();
    // Little-endian, lowest byte first, as the builder writes its own fields.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// Masks go in the order red, green, blue and, when given, alpha. The picture keeps the default 4 x
// 2, so 2 rows of 8 bytes make the 16 pixel bytes.
BmpBuilder bitfields16(std::vector<std::uint32_t> masks) {
    BmpBuilder b;
    b.bits = 16;
    b.compression = 3;
    b.masks = std::move(masks);
    b.pixels.assign(16, 0xFF);
    return b;
}

// Some of these files break more than one rule, and the error listed then fixes which check wins.
// The 65536-wide picture, for example, also lacks nearly all its pixel bytes, yet it must give
// too_large and not truncated_pixels.
const RefusedCase refused_cases[] = {
    {"empty_file", [] { return std::vector<std::uint8_t>{}; }, DecodeError::not_bmp},
    {"wrong_magic",
     [] {
         // The first letter is already right; the second turns the BM signature into BA, so a
         // check of one byte would not do.
         auto f = indexed_picture().bytes();
         f[0] = 'B';
         f[1] = 'A';
         return f;
     },
     DecodeError::not_bmp},
    {"file_header_only", [] { return cut(indexed_picture().bytes(), 14); },
     DecodeError::truncated_header},
    {"info_header_cut", [] { return cut(indexed_picture().bytes(), 40); },
     DecodeError::truncated_header},
    {"header_size_66", [] { return with([](BmpBuilder& b) { b.header_size = 66; }); },
     DecodeError::unknown_header},
    {"header_size_0", [] { return with([](BmpBuilder& b) { b.header_size = 0; }); },
     DecodeError::unknown_header},
    {"header_size_huge", [] { return patched(14, 0xFFFFFFF0u); }, DecodeError::unknown_header},
    {"planes_2", [] { return with([](BmpBuilder& b) { b.planes = 2; }); }, DecodeError::bad_planes},
    {"bits_0", [] { return with([](BmpBuilder& b) { b.bits = 0; }); }, DecodeError::bad_bit_count},
    {"bits_3", [] { return with([](BmpBuilder& b) { b.bits = 3; }); }, DecodeError::bad_bit_count},
    {"bits_64", [] { return with([](BmpBuilder& b) { b.bits = 64; }); },
     DecodeError::bad_bit_count},
    {"width_0", [] { return with([](BmpBuilder& b) { b.width = 0; }); },
     DecodeError::bad_dimensions},
    {"width_negative", [] { return with([](BmpBuilder& b) { b.width = -4; }); },
     DecodeError::bad_dimensions},
    {"height_0", [] { return with([](BmpBuilder& b) { b.height = 0; }); },
     DecodeError::bad_dimensions},
    {"core_width_0",
     [] {
         // The 12-byte header stores its sizes as 16-bit fields at other positions, so the zero
         // check needs its own case there.
         return with([](BmpBuilder& b) {
             b.header_size = 12;
             b.width = 0;
         });
     },
     DecodeError::bad_dimensions},
    {"width_over_side_cap",
     [] {
         // Height 1 keeps the area down to 65536 pixels, so it is the length of the side that gets
         // refused.
         return with([](BmpBuilder& b) {
             b.width = 65536;
             b.height = 1;
         });
     },
     DecodeError::too_large},
    {"height_over_side_cap",
     [] {
         // A negative height means top-down rows, and the cap applies to its magnitude, 65536. The
         // INT32_MIN case below goes further: that value has no positive counterpart in 32 bits,
         // so plain negation would overflow.
         return with([](BmpBuilder& b) {
             b.width = 1;
             b.height = -65536;
         });
     },
     DecodeError::too_large},
    {"height_most_negative", [] { return with([](BmpBuilder& b) { b.height = INT32_MIN; }); },
     DecodeError::too_large},
    {"width_most_positive", [] { return with([](BmpBuilder& b) { b.width = INT32_MAX; }); },
     DecodeError::too_large},
    // 65535 x 65535 overflows 32-bit arithmetic (and the pixel cap).
    {"area_wraps_32_bits",
     [] {
         // The product is 4294836225, which reads as -131071 in a signed 32-bit integer and would
         // slip under a cap compared that way.
         return with([](BmpBuilder& b) {
             b.width = 65535;
             b.height = 65535;
         });
     },
     DecodeError::too_large},
    {"area_over_pixel_cap",
     [] {
         // 400000000 fits in 32 bits and both sides are far below 65536, so this one tests the
         // pixel cap itself, without any overflow.
         return with([](BmpBuilder& b) {
             b.width = 20000;
             b.height = 20000;
         });
     },
     DecodeError::too_large},
    {"rle8_at_4_bits",
     [] {
         // Compression 1 is RLE8 and needs 8 bits per pixel; the case after this one makes the
         // opposite mismatch, RLE4 at 8 bits.
         return with([](BmpBuilder& b) {
             b.compression = 1;
             b.bits = 4;
         });
     },
     DecodeError::unsupported_compression},
    {"rle4_at_8_bits", [] { return with([](BmpBuilder& b) { b.compression = 2; }); },
     DecodeError::unsupported_compression},
    {"bitfields_at_24_bits",
     [] {
         // The masks are sound for 24 bits, neither overlapping nor broken, so the refusal is
         // about the pairing of bit fields with this depth.
         return with([](BmpBuilder& b) {
             b.bits = 24;
             b.compression = 3;
             b.masks = {0xFF0000, 0xFF00, 0xFF};
         });
     },
     DecodeError::unsupported_compression},
    {"bitfields_at_8_bits",
     [] {
         // A clean 3-3-2 split of the byte, so again the depth is at fault and not the masks.
         return with([](BmpBuilder& b) {
             b.compression = 3;
             b.masks = {0xE0, 0x1C, 0x03};
         });
     },
     DecodeError::unsupported_compression},
    {"jpeg",
     [] {
         return with([](BmpBuilder& b) {
             b.bits = 24;
             b.compression = 4;
         });
     },
     DecodeError::unsupported_compression},
    {"png",
     [] {
         return with([](BmpBuilder& b) {
             b.bits = 24;
             b.compression = 5;
         });
     },
     DecodeError::unsupported_compression},
    {"compression_unknown", [] { return with([](BmpBuilder& b) { b.compression = 0x7FFFFFFF; }); },
     DecodeError::unsupported_compression},
    {"os2_huffman",
     [] {
         // In the 64-byte OS/2 header compression 3 stands for Huffman coding, while in the
         // Windows headers it means bit fields. The code must therefore be judged together with
         // the header size.
         return with([](BmpBuilder& b) {
             b.header_size = 64;
             b.bits = 1;
             b.compression = 3;
         });
     },
     DecodeError::unsupported_compression},
    {"alpha_bitfields_in_v2_header",
     [] {
         // A 52-byte header has room for three masks, 40 + 3 * 4, and none for the alpha mask that
         // compression 6 calls for.
         return with([](BmpBuilder& b) {
             b.header_size = 52;
             b.bits = 32;
             b.compression = 6;
             b.masks = {0xFF0000, 0xFF00, 0xFF};
         });
     },
     DecodeError::unsupported_compression},
    {"rle_top_down",
     [] {
         // Depth and compression match here, so the negative height is the only thing wrong:
         // run-length streams are drawn from the bottom row up.
         return with([](BmpBuilder& b) {
             b.compression = 1;
             b.height = -2;
         });
     },
     DecodeError::top_down_compressed},
    {"masks_overlap",
     [] {
         // Red 0xF800 and green 0x0FE0 both claim bit 11, 0x0800.
         return bitfields16({0xF800, 0x0FE0, 0x001F}).bytes();
     },
     DecodeError::bad_masks},
    {"mask_with_gap",
     [] {
         // Red is 0xF400: bits 12 to 15 and bit 10, with bit 11 missing. It shares no bit with
         // green, so the gap is the only fault.
         return bitfields16({0xF000 | 0x0400, 0x03E0, 0x001F}).bytes();
     },
     DecodeError::bad_masks},
    {"mask_wider_than_pixel",
     [] {
         // Red takes bits 16 to 20, above the top of a 16-bit pixel.
         return bitfields16({0x1F0000, 0x03E0, 0x001F}).bytes();
     },
     DecodeError::bad_masks},
    {"alpha_overlaps_color",
     [] {
         // The color masks are a valid 5-5-5 set; alpha 0x8001 shares bit 0 with blue. Compression
         // 6 is what brings the fourth mask into force.
         BmpBuilder b = bitfields16({0x7C00, 0x03E0, 0x001F, 0x8001});
         b.compression = 6;
         return b.bytes();
     },
     DecodeError::bad_masks},
    {"masks_cut_off",
     [] {
         // The masks lie at bytes 54 to 65, after the 40-byte header, so 60 bytes keep half of
         // them. They count as header, hence truncated_header.
         return cut(bitfields16({0xF800, 0x07E0, 0x001F}).bytes(), 60);
     },
     DecodeError::truncated_header},
    {"pixel_offset_0", [] { return with([](BmpBuilder& b) { b.pixel_offset = 0; }); },
     DecodeError::bad_offset},
    {"pixel_offset_inside_header", [] { return with([](BmpBuilder& b) { b.pixel_offset = 30; }); },
     DecodeError::bad_offset},
    {"pixel_offset_inside_masks",
     [] {
         // Byte 58 is where the second mask starts. The builder changes the field alone, and the
         // pixels still follow the masks at 66.
         BmpBuilder b = bitfields16({0xF800, 0x07E0, 0x001F});
         b.pixel_offset = 58;
         return b.bytes();
     },
     DecodeError::bad_offset},
    {"pixel_offset_at_end",
     [] {
         // Byte 10 is the lowest byte of the pixel offset. The size, 78, fits in it and the upper
         // three bytes are already zero, so the offset points just past the last byte.
         auto f = indexed_picture().bytes();
         f[10] = static_cast<std::uint8_t>(f.size());
         return f;
     },
     DecodeError::bad_offset},
    {"pixel_offset_huge", [] { return patched(10, 0xFFFFFFF0u); }, DecodeError::bad_offset},
};

class RefusedHeader : public ::testing::TestWithParam<RefusedCase> {};

// A refused file must also leave the image without bits, so a caller that overlooks the error
// finds no half-decoded picture.
TEST_P(RefusedHeader, IsRefusedWithItsReason) {
    DecodeResult result = decode_bmp(GetParam().file());
    EXPECT_EQ(result.error, GetParam().error) << "got: " << to_string(result.error);
    EXPECT_TRUE(result.image.bits.empty()) << "nothing is allocated for a refused file";
}

// The last argument names each test after its case, so a failure can be traced to its table entry
// and run alone by a filter.
INSTANTIATE_TEST_SUITE_P(Decoder, RefusedHeader, ::testing::ValuesIn(refused_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The picture has 4 x 2 = 8 pixels: a cap of 7 refuses it and a cap of 8 lets it pass, so the
// limit is inclusive.
TEST(Decoder, LimitsAreTheCallers) {
    DecodeLimits small;
    small.max_pixels = 7;
    EXPECT_EQ(decode_bmp(indexed_picture().bytes(), small).error, DecodeError::too_large);
    small.max_pixels = 8;
    EXPECT_TRUE(decode_bmp(indexed_picture().bytes(), small).ok());
}

// Covers decoding in two steps: describe_bmp gives the layout without bits, the caller provides a
// buffer of row_bytes * height, and decode_bmp_rows fills it if file, description and buffer
// agree.
TEST(Decoder, RowsAreOnlyWrittenByTheirOwnDescription) {
    const std::vector<std::uint8_t> file = indexed_picture().bytes();
    DecodeResult described = describe_bmp(file);
    ASSERT_TRUE(described.ok());
    EXPECT_TRUE(described.image.bits.empty());
    ASSERT_EQ(described.image.row_bytes * described.image.height, 8u);

    std::vector<std::uint8_t> rows(8, 0);
    EXPECT_TRUE(decode_bmp_rows(file, described.image, rows));
    // Rows arrive in the file's order, bottom row first, just as indexed_picture stores them.
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 1, 2, 3, 3, 2, 1, 0}));

    // 8 x 1 needs 8 bytes, the same as 4 x 2. Comparing buffer sizes would not notice the swap;
    // the layouts themselves have to be compared.
    BmpBuilder wider = indexed_picture();
    wider.width = 8;
    wider.height = 1;
    // 0xAA occurs nowhere in the pixel data, so any byte written by a refused call shows up in the
    // last two checks.
    std::vector<std::uint8_t> untouched(8, 0xAA);
    std::vector<std::uint8_t> short_rows(7, 0xAA);
    EXPECT_FALSE(decode_bmp_rows(wider.bytes(), described.image, untouched))
        << "another file's layout";
    EXPECT_FALSE(decode_bmp_rows(file, described.image, short_rows)) << "a buffer of another size";
    EXPECT_FALSE(decode_bmp_rows(file, DecodedBitmap{}, untouched)) << "no description";
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 0xAA));
    EXPECT_EQ(short_rows, std::vector<std::uint8_t>(7, 0xAA));
}

// ---- Header versions ----------------------------------------------------------------------

class HeaderVersion : public ::testing::TestWithParam<std::uint32_t> {};

// The same picture is written behind each header version and must decode alike, although field
// widths, palette entry size and the fields present all differ.
TEST_P(HeaderVersion, GivesTheSamePicture) {
    BmpBuilder b = indexed_picture();
    b.header_size = GetParam();
    // The color count occupies bytes 32 to 35 of the header, so a header shorter than 36 bytes
    // does not hold it.
    if (b.header_size == 12 || b.header_size < 36) b.colors_used = 0; // no such field
    if (b.header_size == 12) b.palette.resize(256);                   // core palettes are full
    // Without a count the palette has its full 256 entries. The added ones are black, and the
    // pixels of the 16-byte header move to 14 + 16 + 256 * 4 = 1054.
    if (b.header_size != 12 && b.header_size < 36) b.palette.resize(256);
    expect_indexed_picture(decode_bmp(b.bytes()));
}

// 12: OS/2 1.x; 16 and 64: OS/2 2.x (short and full); 40, 52, 56, 108, 124: the Windows ones.
INSTANTIATE_TEST_SUITE_P(Decoder, HeaderVersion,
                         ::testing::Values(12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u));

// The rows are stored in swapped order and the height is negative, so the same picture must come
// out. The first byte stays 3, the top left pixel; a decoder that turned the rows bottom-up would
// have 0 there.
TEST(Decoder, TopDownFileKeepsItsRowOrder) {
    BmpBuilder b = indexed_picture();
    b.height = -2;
    b.pixels = {3, 2, 1, 0, 0, 1, 2, 3}; // top row first
    DecodeResult result = decode_bmp(b.bytes());
    expect_indexed_picture(result);
    EXPECT_TRUE(result.image.top_down);
    EXPECT_EQ(result.image.bits[0], 3) << "rows stay in the file's memory order";
}

// ---- Palettes -----------------------------------------------------------------------------

TEST(Decoder, PaletteIsPaddedWithBlackToTheFullDepth) {
    struct Case {
        const char* name;
        std::uint32_t header_size;
        std::uint32_t colors_used;
        std::size_t entries_in_file;
        // Empty leaves the builder's default, right after the entries written.
        std::optional<std::uint32_t> pixel_offset;
        // The smallest of three limits: the stated count (0 means full), the 256 colors of 8 bits,
        // and the entries that fit before the pixel offset.
        std::size_t entries_read;
    };
    // The offsets in the last two cases end the palette early: 14 + 40 + 5 * 4 leaves room for
    // five 4-byte entries, and 14 + 12 + 7 * 3 for seven 3-byte ones.
    const Case cases[] = {
        {"short colors_used", 40, 2, 2, {}, 2},
        {"colors_used 0 means full", 40, 0, 256, {}, 256},
        {"colors_used beyond the depth", 40, 300, 256, {}, 256},
        {"colors_used beyond the file", 40, 0x12345678, 3, {}, 3},
        {"pixel offset cuts the palette", 40, 256, 256, 14 + 40 + 5 * 4, 5},
        {"core palette cut by the pixel offset", 12, 0, 256, 14 + 12 + 7 * 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpBuilder b;
        b.header_size = c.header_size;
        b.width = 4;
        b.height = 1;
        b.colors_used = c.colors_used;
        // Entry i is the gray i + 1, so even entry 0 differs from the black used as padding. Only
        // entry 255 wraps round to 0.
        for (std::size_t i = 0; i < c.entries_in_file; ++i)
            b.palette.push_back(0x010101u * ((i + 1) & 0xFF));
        // An explicit offset moves the field and not the data. The builder still writes all the
        // entries, so the decoder takes its pixels from palette bytes; that is harmless here, as
        // the test looks at the palette alone.
        b.pixel_offset = c.pixel_offset;
        b.pixels = {0, 1, 2, 3};
        DecodeResult result = decode_bmp(b.bytes());
        ASSERT_TRUE(result.ok()) << to_string(result.error);
        // The size stays 256 however few entries were read, so no 8-bit index can fall outside the
        // palette.
        ASSERT_EQ(result.image.palette.size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            std::uint8_t want =
                i < c.entries_read ? static_cast<std::uint8_t>(i + 1) : 0; // wraps at 256
            ASSERT_EQ(result.image.palette[i].red, want) << "entry " << i;
        }
    }
}

TEST(Decoder, IndexedDepthsUnpackMostSignificantPixelFirst) {
    struct Case {
        std::uint16_t bits;
        // One whole row, padded to a multiple of four bytes: eight 2-bit pixels take two bytes and
        // two more are padding. In binary 0x55 is 01010101 and 0x11 is 00 01 00 01; read from the
        // low end, both would start with 1 and swap black and white.
        std::vector<std::uint8_t> row;
        int decoded_bits;
    };
    // Eight pixels 0,1,0,1,... in each depth; 2-bit rows have no DIB form and become 8-bit.
    const Case cases[] = {
        {1, {0x55, 0, 0, 0}, 1},
        {2, {0x11, 0x11, 0, 0}, 8},
        {4, {0x01, 0x01, 0x01, 0x01}, 4},
        {8, {0, 1, 0, 1, 0, 1, 0, 1}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        BmpBuilder b;
        b.bits = c.bits;
        b.width = 8;
        b.height = 1;
        b.palette = {0x000000, 0xFFFFFF};
        b.colors_used = 2;
        b.pixels = c.row;
        DecodeResult result = decode_bmp(b.bytes());
        ASSERT_TRUE(result.ok()) << to_string(result.error);
        EXPECT_EQ(result.image.format.bits_per_pixel, c.decoded_bits);
        RgbaImage image = to_rgba(result.image);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.at(x, 0), x % 2 ? white : black) << x;
    }
}

// ---- Direct color -------------------------------------------------------------------------

struct DirectCase {
    const char* name;
    std::uint32_t header_size;
    std::uint16_t bits;
    std::uint32_t compression;
    // Red, green, blue, alpha. A mask of 0 means that the channel is absent: a missing color reads
    // as 0 and missing alpha as 255, fully opaque.
    std::vector<std::uint32_t> masks;
    std::uint32_t pixel; // one pixel value, as the file stores it
    // A layout listed with DibCompression::bitfields is kept as stored, and so is default 5-5-5.
    // Other layouts are converted to 32 bits, with an alpha channel if the file has one.
    PixelFormat format;  // the decoded image's
    DibCompression dib;
    // Channels are scaled to 8 bits so that the full value gives 255. The 5-bit value 16 is 16 *
    // 255 / 31 = 131.6, shown as 132; 4-bit 8 becomes 136, 2-bit 2 becomes 170 and 10-bit 512
    // becomes 128.
    Rgba color; // what the pixel shows
    friend void PrintTo(const DirectCase& c, std::ostream* out) { *out << c.name; }
};

// Compression decides whether masks count. With 0 the v5 header's alpha mask is ignored and the
// pixel is opaque; with 3 the same mask gives alpha 0x80. In the reordered case red is the low
// byte, so 0x00123456 shows red 0x56 and blue 0x12.
const DirectCase direct_cases[] = {
    {"rgb16_default_555",
     40,
     16,
     0,
     {},
     0x7C00 | 0x0010,
     formats::rgb555,
     DibCompression::rgb,
     {255, 0, 132, 255}},
    {"rgb16_565_kept",
     40,
     16,
     3,
     {0xF800, 0x07E0, 0x001F},
     0x07E0,
     formats::rgb565,
     DibCompression::bitfields,
     {0, 255, 0, 255}},
    {"rgb16_565_in_v3_header",
     56,
     16,
     3,
     {0xF800, 0x07E0, 0x001F, 0},
     0xF800,
     formats::rgb565,
     DibCompression::bitfields,
     {255, 0, 0, 255}},
    {"rgb16_444_to_xrgb",
     40,
     16,
     3,
     {0x0F00, 0x00F0, 0x000F},
     0x0F80,
     formats::xrgb8888,
     DibCompression::rgb,
     {255, 136, 0, 255}},
    {"rgb16_no_blue_channel",
     40,
     16,
     3,
     {0xFF00, 0x00FF, 0},
     0x80FF,
     formats::xrgb8888,
     DibCompression::rgb,
     {128, 255, 0, 255}},
    {"rgba16_4444_to_argb",
     40,
     16,
     6,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     0x80F0,
     {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     DibCompression::rgb,
     {0, 255, 0, 136}},
    {"rgb32_default",
     40,
     32,
     0,
     {},
     0x00123456,
     formats::xrgb8888,
     DibCompression::rgb,
     {0x12, 0x34, 0x56, 255}},
    {"rgb32_in_v5_ignores_alpha_mask",
     124,
     32,
     0,
     {0, 0, 0, 0xFF000000},
     0x80123456,
     formats::xrgb8888,
     DibCompression::rgb,
     {0x12, 0x34, 0x56, 255}},
    {"rgba32_v5_alpha_kept",
     124,
     32,
     3,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     0x80123456,
     {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     DibCompression::bitfields,
     {0x12, 0x34, 0x56, 0x80}},
    {"rgb32_masks_reordered",
     40,
     32,
     3,
     {0xFF, 0xFF00, 0xFF0000},
     0x00123456,
     formats::xrgb8888,
     DibCompression::rgb,
     {0x56, 0x34, 0x12, 255}},
    {"rgb32_10_bits_per_channel",
     40,
     32,
     3,
     {0x3FF00000, 0x000FFC00, 0x000003FF},
     (1023u << 20) | (512u << 10) | 1u,
     formats::xrgb8888,
     DibCompression::rgb,
     {255, 128, 0, 255}},
    {"rgba32_1010102_alpha_bitfields",
     40,
     32,
     6,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
     (2u << 30) | (1023u << 20),
     {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     DibCompression::rgb,
     {255, 0, 0, 170}},
    {"rgb32_channel_at_top_bit",
     52,
     32,
     3,
     {0xFF000000, 0x00FF0000, 0x0000FF00},
     0xFF000000,
     formats::xrgb8888,
     DibCompression::rgb,
     {255, 0, 0, 255}},
};

class DirectColor : public ::testing::TestWithParam<DirectCase> {};

TEST_P(DirectColor, DecodesIntoItsDibFormat) {
    const DirectCase& c = GetParam();
    BmpBuilder b;
    b.header_size = c.header_size;
    b.bits = c.bits;
    b.compression = c.compression;
    b.masks = c.masks;
    // In longer headers the masks are header fields, so the list is filled up with zeros to the
    // header's end: 3 values at 52 bytes, 4 at 56 and 21 at 124.
    if (c.header_size > 40) b.masks.resize((c.header_size - 40) / 4, 0);
    b.width = 1;
    b.height = 1;
    // Little-endian pixel bytes, then zeros up to the four bytes a row must have: a 16-bit pixel
    // gives two bytes of each.
    for (int i = 0; i < 4; ++i)
        b.pixels.push_back(static_cast<std::uint8_t>(i < c.bits / 8 ? c.pixel >> (8 * i) : 0));
    DecodeResult result = decode_bmp(b.bytes());
    ASSERT_TRUE(result.ok()) << to_string(result.error);
    // Compares the channel masks along with the depth, so a 32-bit result with red and blue
    // exchanged would fail.
    EXPECT_EQ(result.image.format, c.format);
    EXPECT_EQ(result.image.compression, c.dib);
    EXPECT_TRUE(result.image.palette.empty());
    EXPECT_EQ(pixel_at(result.image, 0, 0), c.color);
}

INSTANTIATE_TEST_SUITE_P(Decoder, DirectColor, ::testing::ValuesIn(direct_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- Pixel data that ends early -------------------------------------------------------------

TEST(Decoder, PixelDataCutOffBeforeTheLastPixelIsRefused) {
    struct Case {
        const char* name;
        std::uint16_t bits;
        // Empty means uncompressed; otherwise the case is written with compression 3.
        std::vector<std::uint32_t> masks;
        // Counted from the first pixel byte and written as whole rows plus what is left of the
        // last: 12 + 12 + 9 is two full rows and three 24-bit pixels without their padding.
        std::size_t bytes_kept;
        bool decodes;
    };
    // 3 x 3 pictures, every pixel white. File rows: 9 pixel bytes + 3 padding at 24 bits,
    // 12 at 32, 6 + 2 at 16, 1 + 3 at 2. The last row's padding may be missing, nothing more.
    const Case cases[] = {
        {"24 bits, whole", 24, {}, 36, true},
        {"24 bits, last padding missing", 24, {}, 12 + 12 + 9, true},
        {"24 bits, last pixel one byte short", 24, {}, 12 + 12 + 8, false},
        {"24 bits, one row and a bit", 24, {}, 12 + 7, false},
        {"32 bits, one byte", 32, {}, 1, false},
        {"16-bit fields, last padding missing", 16, {0x0F00, 0x00F0, 0x000F}, 8 + 8 + 6, true},
        {"16-bit fields, one row and a bit", 16, {0x0F00, 0x00F0, 0x000F}, 8 + 3, false},
        {"2 bits, last padding missing", 2, {}, 4 + 4 + 1, true},
        {"2 bits, last row missing", 2, {}, 4 + 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpBuilder b;
        b.bits = c.bits;
        b.width = 3;
        b.height = 3;
        if (!c.masks.empty()) {
            b.compression = 3;
            b.masks = c.masks;
        }
        // At 2 bits the byte 0x55 is four times index 1, which is white. Index 0 is black, so a
        // pixel that was never filled in would show. The count stays 0, which means the full four
        // entries.
        if (c.bits <= 8) b.palette = {0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        b.pixels.assign(c.bytes_kept, c.bits == 2 ? 0x55 : 0xFF);
        DecodeResult result = decode_bmp(b.bytes());
        // A picture with missing pixels is refused outright; the rows that did arrive are not
        // handed back.
        if (!c.decodes) {
            EXPECT_EQ(result.error, DecodeError::truncated_pixels) << to_string(result.error);
            EXPECT_TRUE(result.image.bits.empty());
            continue;
        }
        ASSERT_TRUE(result.ok()) << to_string(result.error);
        RgbaImage image = to_rgba(result.image);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(image.at(i % 3, i / 3), white) << "pixel " << i;
    }
}

// ---- RLE ----------------------------------------------------------------------------------

struct RleCase {
    const char* name;
    std::uint16_t bits; // 8: RLE8, 4: RLE4
    // Byte pairs. A nonzero first byte repeats the second that many times. After a zero, 0 ends
    // the line, 1 ends the picture, 2 is followed by a move right and up, and 3 or more is a count
    // of literal pixels, padded to an even number of bytes.
    std::vector<std::uint8_t> stream;
    // Pixels the stream skips read as 0. Empty for a refused stream, where nothing is compared.
    std::vector<std::string> rows; // indices in hex, bottom row first; a 5 x 3 image
    bool complete;                 // false: the stream runs out first, and the file is refused
    friend void PrintTo(const RleCase& c, std::ostream* out) { *out << c.name; }
};

// In delta_skips_right_and_up, 1 1 draws the first pixel and leaves x at 1; 0 2 2 1 moves to x = 3
// one row up, where 1 2 draws the 2 of 00020. Whatever falls outside the 5 x 3 image is dropped
// without an error. A delta beyond the top finishes the picture even with no end mark, while a
// stream that simply runs out is refused.
const RleCase rle_cases[] = {
    {"runs_and_end_of_line",
     8,
     {2, 1, 3, 2, 0, 0, 5, 3, 0, 0, 1, 4, 0, 1},
     {"11222", "33333", "40000"},
     true},
    {"absolute_run_padded", 8, {0, 3, 5, 6, 7, 0, 1, 9, 0, 1}, {"56790", "00000", "00000"}, true},
    {"delta_skips_right_and_up",
     8,
     {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
     {"10000", "00020", "00000"},
     true},
    {"run_past_the_row_is_dropped", 8, {9, 7, 0, 0, 1, 8, 0, 1}, {"77777", "80000", "00000"}, true},
    {"absolute_run_past_the_row_is_dropped",
     8,
     {0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 1, 9, 0, 1},
     {"12345", "90000", "00000"},
     true},
    {"rows_past_the_top_are_dropped",
     8,
     {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1, 5, 0, 1},
     {"10000", "20000", "30000"},
     true},
    {"delta_past_the_top_ends_it",
     8,
     {1, 1, 0, 2, 0, 200, 5, 5},
     {"10000", "00000", "00000"},
     true},
    {"delta_far_right_then_end_of_line",
     8,
     {0, 2, 255, 0, 3, 3, 0, 0, 1, 4, 0, 1},
     {"00000", "40000", "00000"},
     true},
    {"stream_without_end_mark", 8, {2, 1, 0, 0, 1, 2}, {}, false},
    {"stream_ends_inside_a_code", 8, {2, 1, 0}, {}, false},
    {"stream_ends_inside_a_delta", 8, {1, 3, 0, 2, 1}, {}, false},
    {"stream_ends_inside_an_absolute_run", 8, {0, 5, 1, 2}, {}, false},
    {"absolute_run_without_its_padding", 8, {0, 3, 1, 2, 3}, {}, false},
    {"rle4_run_alternates_nibbles",
     4,
     {5, 0x12, 0, 0, 3, 0x34, 0, 1},
     {"12121", "34300", "00000"},
     true},
    {"rle4_absolute_odd_count",
     4,
     {0, 3, 0x56, 0x70, 0, 0, 0, 0, 1, 0xA0, 0, 1},
     {"56700", "00000", "a0000"},
     true},
    {"rle4_run_past_the_row", 4, {7, 0xEF, 1, 0x10, 0, 1}, {"efefe", "00000", "00000"}, true},
    {"rle4_absolute_past_the_row",
     4,
     {0, 6, 0x12, 0x34, 0x56, 0, 0, 1},
     {"12345", "00000", "00000"},
     true},
    {"rle4_stream_ends_in_absolute_run", 4, {0, 6, 0x12}, {}, false},
};

class Rle : public ::testing::TestWithParam<RleCase> {};

TEST_P(Rle, DrawsTheStreamAndNothingOutsideTheImage) {
    const RleCase& c = GetParam();
    BmpBuilder b;
    b.bits = c.bits;
    // Code 1 is RLE8 and code 2 is RLE4; either one is valid only with its own depth.
    b.compression = c.bits == 8 ? 1 : 2;
    b.width = 5;
    b.height = 3;
    // Entry i is the color 0x00RRGGBB with value i, so its blue channel is the index itself and
    // the drawn indices can be read back from the colors.
    for (std::uint32_t i = 0; i < 16; ++i)
        b.palette.push_back(i);
    b.colors_used = 16;
    b.pixels = c.stream;
    DecodeResult result = decode_bmp(b.bytes());
    if (!c.complete) {
        EXPECT_EQ(result.error, DecodeError::truncated_pixels) << to_string(result.error);
        return;
    }
    ASSERT_TRUE(result.ok()) << to_string(result.error);
    const DecodedBitmap& image = result.image;
    EXPECT_EQ(image.format.bits_per_pixel, c.bits);
    // The image keeps the bottom-up order in which the stream draws.
    EXPECT_FALSE(image.top_down);
    for (int row = 0; row < 3; ++row) {
        std::string got;
        // The expected rows run from the bottom and pixel_at counts from the top, hence 2 - row.
        for (int x = 0; x < 5; ++x) {
            const char* digits = "0123456789abcdef";
            got += digits[pixel_at(image, x, 2 - row).b]; // palette entry i is blue = i
        }
        EXPECT_EQ(got, c.rows[row]) << "row " << row << " from the bottom";
    }
    // Padding past the fifth pixel of each row stays zero.
    for (int row = 0; row < 3; ++row)
        for (std::size_t i = (5 * c.bits + 7) / 8; i < image.row_bytes; ++i)
            EXPECT_EQ(image.bits[row * image.row_bytes + i], 0) << "row " << row << " byte " << i;
}

// Streams that decode and streams that are refused share this one test, which branches on
// complete.
INSTANTIATE_TEST_SUITE_P(Decoder, Rle, ::testing::ValuesIn(rle_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace kivo::bmp::testing

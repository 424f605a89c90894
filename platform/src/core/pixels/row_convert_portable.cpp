/*
 * Converts runs of pixels between 16-, 24- and 32-bit formats in plain loops. A pixel is loaded,
 * packed or unpacked by way of a 0x00RRGGBB word, and stored; 16 bits to 32 uses lookup tables
 * instead, and equal formats are memory moves. The 16- and 32-bit loads use the host's byte order,
 * while the 24-bit and table paths take the first byte as the lowest, so they agree on a
 * little-endian machine.
 */
#include "core/pixels/row_convert_portable.h"

#include <cstring>

namespace kivo::rows {
namespace {

// memcpy, because a row may start at an address that is not a multiple of 4, where a direct 32-bit
// read is undefined.
inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::uint16_t load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline void store16(std::uint8_t* p, std::uint32_t v) {
    std::uint16_t w = static_cast<std::uint16_t>(v);
    std::memcpy(p, &w, 2);
}

// 0x00RRGGBB to 16 bits, keeping the top bits of each channel.
inline std::uint32_t pack565(std::uint32_t c) {
    // 0xFF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08. The masks also cut off the top byte, so
    // what an xrgb8888 pixel holds there has no effect.
    return ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
}
inline std::uint32_t pack555(std::uint32_t c) {
    return ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu);
}
// 16 bits to 0x00RRGGBB, replicating the top bits of each field into the low ones.
inline std::uint32_t unpack565(std::uint32_t p) {
    // Red 16 becomes 128 | 4 = 132 and 31 becomes 255; a bare shift would leave full red at 248.
    std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}
inline std::uint32_t unpack555(std::uint32_t p) {
    std::uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}
// Unpacking by two tables of 256, one for each byte of the pixel: unpacking only shifts,
// masks and joins bits, which all distribute over OR, so the two halves' results OR
// together into the whole pixel's. This is the frame path of 16-bit full screen.
struct UnpackTables {
    // Green of a 565 pixel straddles the bytes: for 0x07E0, low[0xE0] is 0x001C00 and high[0x07]
    // is 0x00E300, which OR to 0x00FF00.
    std::uint32_t low[256];
    std::uint32_t high[256];
};

template <std::uint32_t (*unpack)(std::uint32_t)> const UnpackTables& unpack_tables() {
    // Each unpack function gets its own tables, built on the first call; C++ runs that
    // initialisation once even when several threads arrive together.
    static const UnpackTables tables = [] {
        UnpackTables t{};
        for (std::uint32_t b = 0; b < 256; ++b) {
            t.low[b] = unpack(b);
            t.high[b] = unpack(b << 8);
        }
        return t;
    }();
    return tables;
}

template <std::uint32_t (*unpack)(std::uint32_t)>
void unpack16_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count) {
    const UnpackTables& t = unpack_tables<unpack>();
    for (int i = 0; i < count; ++i)
        store32(d + 4 * i, t.low[s[2 * i]] | t.high[s[2 * i + 1]]);
}

// Byte by byte, since a 4-byte load would read past the last pixel of a row.
inline std::uint32_t load24(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}
inline void store24(std::uint8_t* p, std::uint32_t c) {
    p[0] = static_cast<std::uint8_t>(c);
    p[1] = static_cast<std::uint8_t>(c >> 8);
    p[2] = static_cast<std::uint8_t>(c >> 16);
}

} // namespace

// load24 leaves bits 24 to 31 clear, so the unused byte is written as 0.
void bgr24_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store32(d + 4 * i, load24(s + 3 * i));
}
void bgr24_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack565(load24(s + 3 * i)));
}
void bgr24_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack555(load24(s + 3 * i)));
}
void xrgb8888_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store24(d + 3 * i, load32(s + 4 * i));
}
void xrgb8888_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack565(load32(s + 4 * i)));
}
void xrgb8888_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack555(load32(s + 4 * i)));
}
void rgb565_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count) {
    unpack16_to_xrgb8888<unpack565>(s, d, count);
}
void rgb565_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store24(d + 3 * i, unpack565(load16(s + 2 * i)));
}
// Going through 8 bits loses only green's lowest bit: 33 widens to 134 and packs to 16.
void rgb565_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack555(unpack565(load16(s + 2 * i))));
}
void rgb555_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count) {
    unpack16_to_xrgb8888<unpack555>(s, d, count);
}
void rgb555_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store24(d + 3 * i, unpack555(load16(s + 2 * i)));
}
// Green gains a bit by replication: 16 widens to 132 and packs to 33, and 31 ends at 63.
void rgb555_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i)
        store16(d + 2 * i, pack565(unpack555(load16(s + 2 * i))));
}
// Bits outside the masks, such as bit 15 of a 555 pixel, are copied too.
void copy16(const std::uint8_t* s, std::uint8_t* d, int count) {
    std::memmove(d, s, static_cast<std::size_t>(count) * 2);
}
void copy32(const std::uint8_t* s, std::uint8_t* d, int count) {
    std::memmove(d, s, static_cast<std::size_t>(count) * 4);
}
void copy24(const std::uint8_t* s, std::uint8_t* d, int count) {
    std::memmove(d, s, static_cast<std::size_t>(count) * 3);
}

} // namespace kivo::rows

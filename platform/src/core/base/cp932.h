// Code page 932: the Japanese multi-byte code page in which programs hand the platform their
// texts (window titles, menu items, font face names, debug output, drawn text).
//
// Bytes 0x81-0x9F and 0xE0-0xFC lead a two-byte character whose trail byte is 0x40-0x7E or
// 0x80-0xFC; every other byte is a character of its own (ASCII, half-width katakana
// 0xA1-0xDF). The mapping comes from the C library's converter, read once into tables, so
// decoding a text is table lookups and safe from any number of threads. Where the C library
// has no such converter the tables still hold ASCII and half-width katakana, and every
// two-byte character decodes to U+FFFD.
//
// Faults: a lead byte with no valid trail after it (or at the end of the text) and a byte
// that is no character decode to U+FFFD for that one byte, and decoding goes on with the next
// byte; a well-formed pair that the code page leaves unassigned decodes to one U+FFFD for
// both bytes. Nothing is ever read past the text's length. Encoding writes '?' for a code
// point that the code page cannot express and for each byte of malformed UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::cp932 {

inline constexpr char32_t replacement_character = U'\uFFFD';

struct Decoded {
    char32_t code_point = replacement_character;
    std::size_t length = 1; // bytes consumed, 1 or 2
};

constexpr bool is_lead_byte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool is_trail_byte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Whether the tables came from the C library's converter (all of code page 932), rather
// than from the built-in fallback (ASCII and half-width katakana only).
bool has_full_mapping();

// The character at the start of `bytes`, which must not be empty. Reads at most two bytes
// and never past bytes.size().
Decoded decode_next(std::string_view bytes);

// Whole texts. The results own their storage.
std::u32string to_code_points(std::string_view bytes);
std::string to_utf8(std::string_view bytes);
std::string from_utf8(std::string_view utf8);

// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

} // namespace kivo::cp932

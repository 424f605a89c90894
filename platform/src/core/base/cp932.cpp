/*
 * Converts text between code page 932, UTF-8 and UTF-32 by table lookup. The decode tables start
 * from a built-in fallback and are then overwritten with iconv's answers; the encode table inverts
 * them and, when iconv supplied them, asks it in the other direction as well. Both live in
 * function-local statics, so concurrent first calls wait for a single build and later calls only
 * read. The string functions walk their input one character at a time, and every step consumes at
 * least one byte, so the loops end on malformed input too.
 */
#include "core/base/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace kivo::cp932 {
namespace {

// 31 + 29 = 60 lead bytes and 189 trail positions. The trail range includes 0x7F, which is no
// valid trail byte, so that a column is simply the trail byte minus 0x40.
constexpr int lead_count = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int trail_count = 0xFC - 0x40 + 1;

// Closes the gap between the two lead ranges: 0x9F gives row 30 and 0xE0 gives row 31. The
// argument must be a lead byte, otherwise the row falls outside the table.
constexpr int lead_index(std::uint8_t lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}
// Inverse of lead_index for rows 0 to lead_count - 1.
constexpr std::uint8_t lead_byte(int index) {
    return static_cast<std::uint8_t>(index < 31 ? 0x81 + index : 0xE0 + index - 31);
}

// Closes the converter however the table building ends.
struct Converter {
    iconv_t descriptor;
    Converter(const char* to, const char* from) : descriptor(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(descriptor);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return descriptor != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in` and returns the bytes written, or -1 when the converter stops
    // short (an unmapped or incomplete input).
    int convert(const char* in, std::size_t in_size, char* out, std::size_t out_size) {
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr); // fresh shift state
        // iconv takes a pointer to non-const input but only advances the pointer; the bytes stay
        // as they are.
        char* in_ptr = const_cast<char*>(in);
        char* out_ptr = out;
        std::size_t in_left = in_size, out_left = out_size;
        if (iconv(descriptor, &in_ptr, &in_left, &out_ptr, &out_left) ==
                static_cast<std::size_t>(-1) ||
            in_left != 0)
            return -1;
        return static_cast<int>(out_size - out_left);
    }
};

// Each byte goes through uint8_t first, because a negative char would otherwise be sign-extended
// over the higher bits. The bytes 42 30 00 00 give U+3042.
char32_t read_utf32le(const char* bytes) {
    auto b = [&](int i) { return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Decoding tables: one code point per single byte, one per (lead, trail) pair.
struct DecodeTables {
    std::array<char32_t, 256> single{};
    // Indexed by lead_index(lead) and trail - 0x40; 16 bits are enough because only basic plane
    // values are stored.
    std::array<std::array<char16_t, trail_count>, lead_count> pairs{};
    // Set when the converter could be opened, even though some codes may still be unassigned.
    bool full = false;
};

// Fills the tables with what holds without the C library's converter.
void fill_fallback(DecodeTables& tables) {
    for (int b = 0; b < 256; ++b)
        tables.single[b] = replacement_character;
    for (int b = 0; b < 0x80; ++b)
        tables.single[b] = static_cast<char32_t>(b);
    // Half-width katakana lie in the same order in both sets, so an offset is enough: 0xB1 becomes
    // U+FF71.
    for (int b = 0xA1; b <= 0xDF; ++b)
        tables.single[b] = U'\uFF61' + static_cast<char32_t>(b - 0xA1);
    for (auto& row : tables.pairs)
        row.fill(static_cast<char16_t>(replacement_character));
}

// Returns false, with the tables untouched, when iconv does not offer the conversion. A code that
// iconv rejects is stored as the replacement character, also where the fallback had a value.
bool fill_from_converter(DecodeTables& tables) {
    Converter converter("UTF-32LE", "CP932");
    if (!converter.ok()) return false;
    char out[8];
    for (int b = 0; b < 256; ++b) {
        // A lead byte alone is incomplete input; its entry keeps the replacement character from
        // the fallback.
        if (is_lead_byte(static_cast<std::uint8_t>(b))) continue;
        const char in = static_cast<char>(b);
        // Exactly four bytes mean exactly one code point; -1 or any other length counts as
        // unmapped.
        tables.single[b] = converter.convert(&in, 1, out, sizeof out) == 4 ? read_utf32le(out)
                                                                           : replacement_character;
    }
    for (int lead = 0; lead < lead_count; ++lead) {
        for (int trail = 0; trail < trail_count; ++trail) {
            const char in[2] = {static_cast<char>(lead_byte(lead)),
                                static_cast<char>(0x40 + trail)};
            char32_t code_point = replacement_character;
            if (converter.convert(in, 2, out, sizeof out) == 4) code_point = read_utf32le(out);
            // Every character of the code page lies in the basic plane.
            if (code_point > 0xFFFF) code_point = replacement_character;
            tables.pairs[lead][trail] = static_cast<char16_t>(code_point);
        }
    }
    return true;
}

const DecodeTables& decode_tables() {
    static const std::unique_ptr<DecodeTables> tables = [] {
        auto built = std::make_unique<DecodeTables>();
        fill_fallback(*built);
        built->full = fill_from_converter(*built);
        if (!built->full) fill_fallback(*built);
        return built;
    }();
    return *tables;
}

// Encoding table over the basic plane: the code page bytes of each code point (a two-byte
// code as lead << 8 | trail), 0 where there is none. U+0000 is handled before the lookup.
using EncodeTable = std::vector<std::uint16_t>;

// Pairs go in first and single bytes second, so a code point that has both forms ends up with its
// single byte. Entries holding the replacement character are skipped, which leaves U+FFFD itself
// without a code here.
void fill_encode_from_decode(const DecodeTables& tables, EncodeTable& encode) {
    // Walk from the highest code down so that, where several codes decode to one code
    // point, the lowest code wins; the converter then corrects the ones it knows better.
    for (int lead = lead_count - 1; lead >= 0; --lead)
        for (int trail = trail_count - 1; trail >= 0; --trail) {
            const char16_t code_point = tables.pairs[lead][trail];
            if (code_point != replacement_character)
                encode[code_point] =
                    static_cast<std::uint16_t>(lead_byte(lead) << 8 | (0x40 + trail));
        }
    // Stops before byte 0, since a stored 0 means that there is no code.
    for (int b = 255; b > 0; --b)
        if (tables.single[b] != replacement_character)
            encode[tables.single[b]] = static_cast<std::uint16_t>(b);
}

// Asks the converter for every code point of the basic plane, which brings in its choice
// among duplicates and the code points it folds onto a neighbour (U+00A5 onto 0x5C, WAVE
// DASH onto the tilde of 0x8160).
void fill_encode_from_converter(EncodeTable& encode) {
    Converter converter("CP932", "UTF-32LE");
    if (!converter.ok()) return;
    char in[4], out[8];
    for (char32_t code_point = 1; code_point <= 0xFFFF; ++code_point) {
        // Surrogates are not characters and have no valid UTF-32 form.
        if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
        for (int i = 0; i < 4; ++i)
            in[i] = static_cast<char>((code_point >> (8 * i)) & 0xFF);
        // Any result other than one or two bytes leaves the entry that the decode tables supplied.
        const int written = converter.convert(in, 4, out, sizeof out);
        if (written == 1) {
            encode[code_point] = static_cast<std::uint8_t>(out[0]);
        } else if (written == 2) {
            encode[code_point] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(out[0]) << 8 |
                                                            static_cast<std::uint8_t>(out[1]));
        }
    }
}

// Needs the decode tables first, and builds them if no decoding has happened yet. With only the
// fallback available, the inverted tables are all there is, so just ASCII and half-width katakana
// can be encoded.
const EncodeTable& encode_table() {
    static const EncodeTable table = [] {
        EncodeTable built(0x10000, 0);
        const DecodeTables& tables = decode_tables();
        fill_encode_from_decode(tables, built);
        if (tables.full) fill_encode_from_converter(built);
        return built;
    }();
    return table;
}

// One code point from UTF-8; an invalid sequence yields nothing for its first byte.
struct Utf8Decoded {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

// `text` must not be empty. Failure reports length 1, so the caller resumes at the very next byte:
// a text ending in the cut-off sequence E3 81 produces two failures.
Utf8Decoded decode_utf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80) return {first, 1, true};
    std::size_t length;
    // `minimum` is the smallest value that needs this length. It exposes overlong forms: C0 80
    // would decode to 0, which is below 0x80, and is rejected.
    char32_t code_point, minimum;
    if ((first & 0xE0) == 0xC0) {
        length = 2, code_point = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code_point = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code_point = first & 0x07, minimum = 0x10000;
    } else {
        return {0, 1, false};
    }
    if (text.size() < length) return {0, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 1, false};
        code_point = code_point << 6 | (byte(i) & 0x3F);
    }
    // The bit patterns alone still admit values such as F4 90 80 80, which is 0x110000, and
    // encoded surrogates.
    if (code_point < minimum || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF))
        return {0, 1, false};
    return {code_point, length, true};
}

} // namespace

bool has_full_mapping() {
    return decode_tables().full;
}

// The bytes 82 A0 select row 1 and column 0x60, which holds U+3042 when the full mapping is
// loaded.
Decoded decode_next(std::string_view bytes) {
    const DecodeTables& tables = decode_tables();
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (!is_lead_byte(first)) return {tables.single[first], 1};
    if (bytes.size() < 2) return {replacement_character, 1};
    const auto second = static_cast<std::uint8_t>(bytes[1]);
    // Only the lead byte is consumed, so a following control character survives: 81 0A gives
    // U+FFFD and then a line feed.
    if (!is_trail_byte(second)) return {replacement_character, 1};
    return {tables.pairs[lead_index(first)][second - 0x40], 2};
}

std::u32string to_code_points(std::string_view bytes) {
    std::u32string out;
    // An upper bound, as each code point takes at least one byte.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded decoded = decode_next(bytes);
        out.push_back(decoded.code_point);
        bytes.remove_prefix(decoded.length);
    }
    return out;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    // Exact for pairs that become three UTF-8 bytes; half-width katakana grow from one byte to
    // three, and then the string reallocates.
    out.reserve(bytes.size() * 3 / 2);
    while (!bytes.empty()) {
        const Decoded decoded = decode_next(bytes);
        append_utf8(out, decoded.code_point);
        bytes.remove_prefix(decoded.length);
    }
    return out;
}

std::string from_utf8(std::string_view utf8) {
    const EncodeTable& table = encode_table();
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Decoded decoded = decode_utf8(utf8);
        utf8.remove_prefix(decoded.length);
        // U+0000 has to bypass the table, where 0 stands for no code and would turn it into '?'.
        if (decoded.valid && decoded.code_point == 0) {
            out.push_back('\0');
            continue;
        }
        // The range check keeps code points past the basic plane from indexing beyond the table's
        // 0x10000 entries.
        const std::uint16_t code =
            decoded.valid && decoded.code_point <= 0xFFFF ? table[decoded.code_point] : 0;
        if (code == 0) {
            // An unencodable character gives one '?' however many UTF-8 bytes it had.
            out.push_back('?');
        } else if (code > 0xFF) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

// U+3042 takes the three-byte branch and is written as E3 81 82.
void append_utf8(std::string& out, char32_t code_point) {
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        code_point = replacement_character;
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code_point >> 6));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code_point >> 12));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code_point >> 18));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

} // namespace kivo::cp932

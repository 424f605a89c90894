/*
 * Expands a printf-style format into a buffer of fixed size. One pass copies plain characters and
 * parses each conversion into flags, width and precision; integers are turned into digits, and
 * integers, characters and strings then share one padding step. All output goes through a bounded
 * writer that drops what does not fit, so a long result is cut short and formatting still runs to
 * the end.
 */
#include "core/kernel/format.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kivo::kernel {
namespace {

class Output {
  public:
    // One byte is held back for the terminator, so capacity 8 stores at most 7 characters;
    // capacity 0 would wrap the limit round to a huge value.
    Output(char* buffer, std::size_t capacity) : m_buffer(buffer), m_limit(capacity - 1) {}

    void put(char c) {
        if (m_length < m_limit) m_buffer[m_length++] = c;
    }
    void put(std::string_view text) {
        for (char c : text)
            put(c);
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    int finish() {
        m_buffer[m_length] = '\0';
        return static_cast<int>(m_length);
    }

  private:
    char* m_buffer;
    std::size_t m_limit;
    std::size_t m_length = 0;
};

struct Conversion {
    bool left = false;
    bool zero = false;
    int width = 0;
    // -1 means none was given, which differs from an explicit 0: %.0s prints nothing.
    int precision = -1;
};

// Places `body` (with an optional sign) into the field the conversion describes.
void emit_field(Output& out, const Conversion& conversion, std::string_view sign,
                std::string_view body, bool numeric) {
    int length = static_cast<int>(sign.size() + body.size());
    int pad = conversion.width > length ? conversion.width - length : 0;
    if (conversion.left) {
        out.put(sign);
        out.put(body);
        out.repeat(' ', pad);
    } else if (conversion.zero && numeric && conversion.precision < 0) {
        // The sign goes before the zeros: -42 with %06d gives -00042. An explicit precision turns
        // zero padding off, so 42 with %06.3d gives three spaces and 042.
        out.put(sign);
        out.repeat('0', pad);
        out.put(body);
    } else {
        out.repeat(' ', pad);
        out.put(sign);
        out.put(body);
    }
}

void emit_unsigned(Output& out, const Conversion& conversion, std::string_view sign,
                   std::uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[48];
    int n = 0;
    // Digits come out lowest first and are reversed below; the do loop makes 0 print one digit.
    do {
        text[n++] = digits[value % base];
        value /= base;
    } while (value != 0);
    // The cap keeps the zero fill inside the 48-byte arrays.
    int precision = conversion.precision > 32 ? 32 : conversion.precision;
    while (n < precision)
        text[n++] = '0';
    char body[48];
    for (int i = 0; i < n; ++i)
        body[i] = text[n - 1 - i];
    emit_field(out, conversion, sign, std::string_view(body, static_cast<std::size_t>(n)), true);
}

} // namespace

int format_into(char* buffer, std::size_t capacity, const char* format, std::va_list args) {
    Output out(buffer, capacity);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        if (*p == '\0') break;
        Conversion conversion;
        for (;; ++p) {
            if (*p == '-')
                conversion.left = true;
            else if (*p == '0')
                conversion.zero = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9') {
            // Digits stop counting once the width reaches 1024, so a long run is skipped without
            // overflowing; the largest result is 10239.
            if (conversion.width < 1024) conversion.width = conversion.width * 10 + (*p - '0');
            ++p;
        }
        if (*p == '.') {
            ++p;
            conversion.precision = 0;
            while (*p >= '0' && *p <= '9') {
                if (conversion.precision < 1024)
                    conversion.precision = conversion.precision * 10 + (*p - '0');
                ++p;
            }
        }
        while (*p == 'l' || *p == 'h')
            ++p;
        switch (*p) {
        case '\0':
            // The format ended inside a conversion; returning here keeps the loop's ++p from
            // stepping past the terminator.
            return out.finish();
        case 'd':
        case 'i': {
            int value = va_arg(args, int);
            // Negating as unsigned also works for the lowest int, -2147483648, whose magnitude
            // does not fit in an int.
            std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                : static_cast<std::uint32_t>(value);
            emit_unsigned(out, conversion, value < 0 ? "-" : "", magnitude, 10, false);
            break;
        }
        case 'u':
            emit_unsigned(out, conversion, "", va_arg(args, unsigned), 10, false);
            break;
        case 'x':
            emit_unsigned(out, conversion, "", va_arg(args, unsigned), 16, false);
            break;
        case 'X':
            emit_unsigned(out, conversion, "", va_arg(args, unsigned), 16, true);
            break;
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            emit_field(out, conversion, "", std::string_view(&c, 1), false);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            std::string_view body = text ? std::string_view(text) : std::string_view("(null)");
            if (conversion.precision >= 0 &&
                body.size() > static_cast<std::size_t>(conversion.precision))
                body = body.substr(0, static_cast<std::size_t>(conversion.precision));
            emit_field(out, conversion, "", body, false);
            break;
        }
        default:
            // %% ends up here too and prints one percent sign; no argument is consumed.
            out.put(*p);
            break;
        }
    }
    return out.finish();
}

} // namespace kivo::kernel

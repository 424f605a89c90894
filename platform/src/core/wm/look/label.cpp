/*
 * Splits a text into what is drawn and what the keyboard answers to, in one pass over its
 * characters. The tab is looked for first, so marks in the shortcut part are left as they are.
 */
#include "core/wm/look/label.h"

#include "core/base/cp932.h"

namespace kivo::wm::look {

char mnemonic_key(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

Label parse_label(std::string_view text) {
    Label label;
    std::string_view main = text;
    if (auto tab = text.find('\t'); tab != std::string_view::npos) {
        main = text.substr(0, tab);
        label.shortcut = std::string(text.substr(tab + 1));
    }
    std::size_t i = 0;
    while (i < main.size()) {
        const auto byte = static_cast<std::uint8_t>(main[i]);
        // An '&' at the very end marks nothing and is drawn as it stands.
        if (byte == '&' && i + 1 < main.size()) {
            if (main[i + 1] == '&') {
                label.shown += '&';
                i += 2;
                continue;
            }
            const auto next = static_cast<std::uint8_t>(main[i + 1]);
            // The first mark wins: "&A&b" shows "Ab" with offset 0 underlined, and the second '&'
            // is just dropped. The marked character is not yet in `shown`, so the size is its
            // offset.
            if (!label.underline) {
                label.underline = label.shown.size();
                if (next < 0x80) label.mnemonic = mnemonic_key(static_cast<char>(next));
            }
            ++i;
            continue;
        }
        const std::size_t length = cp932::is_lead_byte(byte) && i + 1 < main.size() ? 2 : 1;
        label.shown.append(main.substr(i, length));
        i += length;
    }
    return label;
}

} // namespace kivo::wm::look

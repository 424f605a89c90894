// Texts of menu items, buttons and static controls with their mnemonics: "&File" shows
// "File" with the F underlined and answers to the F key; "&&" shows one "&". A tab splits
// a menu item's text into the label and the shortcut shown at its right. Texts are code
// page 932; an '&' is never the second byte of a double-byte character, so scanning by
// characters finds every one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kivo::wm::look {

struct Label {
    std::string shown;                    // the text as drawn, without the '&' marks
    std::optional<std::size_t> underline; // byte offset in `shown` of the underlined character
    char mnemonic = 0;                    // its upper-case ASCII letter or digit, 0 for none
    std::string shortcut;                 // the part after a tab, shown at the right
};

Label parse_label(std::string_view text);

// Upper-case ASCII for a key's character, so mnemonics compare ignoring case.
char mnemonic_key(char c);

} // namespace kivo::wm::look

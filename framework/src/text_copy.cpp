#include "text_copy.h"

#include <cstring>

namespace kivo::framework {
namespace {

// Lead bytes of the double-byte characters of code page 932.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

void CopyTextCut(char* buffer, std::size_t size, const char* source) {
    const std::size_t limit = size - 1;
    std::size_t length = 0;
    // Walk whole characters so that a lead byte is never mistaken for a trail byte.
    while (source[length] != '\0') {
        const bool doubleByte =
            IsLeadByte(static_cast<unsigned char>(source[length])) && source[length + 1] != '\0';
        const std::size_t next = length + (doubleByte ? 2 : 1);
        if (next > limit) break;
        length = next;
    }
    std::memcpy(buffer, source, length);
    buffer[length] = '\0';
}

} // namespace kivo::framework

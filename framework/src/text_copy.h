// Copying code page 932 texts into the framework's fixed buffers.
#pragma once

#include <cstddef>

namespace kivo::framework {

// Copies `source` into `buffer` (its size in bytes, at least 1) and terminates it. A text
// that does not fit is cut at the buffer's limit, one byte earlier when the limit would
// split a double-byte character, so the buffer never holds half a character.
void CopyTextCut(char* buffer, std::size_t size, const char* source);

} // namespace kivo::framework

// The platform's small printf: the formats programs use with wsprintfA.
//
// Conversions: %d %i %u %x %X %c %s %%, with the flags '-' (left-align) and '0' (pad with
// zeros), a width, and a precision (the most characters of %s, the fewest digits of the
// integer conversions). The size letters l and h are read and skipped: every integer
// argument is a 32-bit int on the system these programs were written for. A null %s prints
// "(null)". An unknown conversion character is copied as it is.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace kivo::kernel {

// Formats into buffer[0 .. capacity - 1], always terminated (capacity must be at least 1),
// never writing past capacity. Returns the characters stored, without the terminator.
int format_into(char* buffer, std::size_t capacity, const char* format, std::va_list args);

} // namespace kivo::kernel

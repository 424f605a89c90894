// Debugger output: the lines programs write with OutputDebugStringA, shown on stderr in
// UTF-8 and kept, in code page 932 as written, for the test panel to read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo::kernel {

// Splits the text at line breaks ("\n", "\r\n"), writes each line to stderr converted to
// UTF-8 and keeps it. A text without a final line break is one line still.
void write_debug_output(std::string_view text);

// Every line written so far, in order, as written (code page 932).
std::vector<std::string> debug_output_lines();

} // namespace kivo::kernel

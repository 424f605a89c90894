/*
 * Cuts the text into lines before locking, then prints and stores them under one lock, so lines
 * from two threads' calls do not mix.
 */
#include "core/kernel/debug_output.h"

#include <cstdio>
#include <mutex>

#include "core/base/cp932.h"

namespace kivo::kernel {
namespace {

struct DebugOutput {
    std::mutex mutex;
    std::vector<std::string> lines;
};

DebugOutput& output() {
    static DebugOutput* const instance = new DebugOutput; // written by threads at exit
    return *instance;
}

} // namespace

void write_debug_output(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a line break, end is npos and substr takes the whole rest. "a\r\nb" gives "a"
        // and "b", while "a\n" gives only "a".
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    DebugOutput& out = output();
    std::lock_guard lock(out.mutex);
    for (std::string& line : lines) {
        // Converted before the move below, which gives up the original bytes.
        std::string utf8 = cp932::to_utf8(line);
        std::fprintf(stderr, "%s\n", utf8.c_str());
        out.lines.push_back(std::move(line));
    }
}

std::vector<std::string> debug_output_lines() {
    std::lock_guard lock(output().mutex);
    // Returns a copy made under the lock, so later writes do not disturb the caller.
    return output().lines;
}

} // namespace kivo::kernel

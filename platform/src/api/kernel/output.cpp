// Debugger output, formatting and the program's module handle.
#include <cstdarg>

#include "core/base/handle_table.h"
#include "core/kernel/debug_output.h"
#include "core/kernel/format.h"
#include "core/kernel/last_error.h"
#include "core/kernel/module.h"
#include "core/kernel/threads.h"
#include "platform/kernel.h"

using namespace kivo;

// Thin entry points that pass a checkpoint and screen their arguments before the kernel layer does
// the work. A null debug string is dropped silently, while the other two calls set the last error
// when they refuse an argument.
void OutputDebugStringA(LPCSTR text) {
    kernel::checkpoint();
    if (!text) return;
    kernel::write_debug_output(text);
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    kernel::checkpoint();
    if (!buffer || !format) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    constexpr std::size_t limit = 1024; // the output buffer's size on the real system
    std::va_list args;
    va_start(args, format);
    int length = kernel::format_into(buffer, limit, format, args);
    va_end(args);
    return length;
}

// Only a null name succeeds and yields the program's own instance; every other name, even the
// program's, fails with ERROR_FILE_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR module_name) {
    kernel::checkpoint();
    if (module_name) {
        kernel::set_last_error(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return to_handle<HMODULE>(kernel::program_instance());
}

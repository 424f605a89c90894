// The process's current directory.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "platform/kernel.h"

using namespace kivo;

namespace {
// Reads and changes the working directory through getcwd and chdir, with one shared table turning
// a failure's errno into the last error. Both calls pass a checkpoint first and report failure by
// returning 0 or FALSE.
DWORD error_for_errno(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}
} // namespace

DWORD GetCurrentDirectoryA(DWORD buffer_length, LPSTR buffer) {
    kernel::checkpoint();
    std::string path(PATH_MAX, '\0');
    if (!getcwd(path.data(), path.size())) {
        kernel::set_last_error(error_for_errno(errno));
        return 0;
    }
    path.resize(std::strlen(path.c_str()));
    const DWORD needed = static_cast<DWORD>(path.size() + 1);
    // The size asked for counts the terminator, but the length returned on success does not: for
    // "/tmp" a buffer of 4 gets 5 back and stays unwritten, while a buffer of 5 is filled and gets
    // 4.
    if (!buffer || buffer_length < needed) return needed;
    std::memcpy(buffer, path.c_str(), needed);
    return needed - 1;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    kernel::checkpoint();
    if (!path || !*path) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (chdir(path) != 0) {
        kernel::set_last_error(error_for_errno(errno));
        return FALSE;
    }
    return TRUE;
}

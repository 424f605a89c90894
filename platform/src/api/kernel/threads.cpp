// Threads and the last error.
#include "core/kernel/threads.h"
#include "core/kernel/last_error.h"
#include "platform/kernel.h"

using namespace kivo;

namespace {
// Thread calls built on one handle table: CreateThread adds a record, the other handle calls find
// it again by its handle, and CloseHandle takes the entry out without asking the thread to end. A
// lookup yields a shared pointer, so a record being waited on stays alive even if its handle is
// closed meanwhile. GetLastError and SetLastError skip the checkpoint that the other calls begin
// with.
std::shared_ptr<kernel::ThreadRecord> thread_of(HANDLE handle) {
    return kernel::thread_handles().get(from_handle(handle));
}
} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD thread_id) {
    kernel::checkpoint();
    // A suspended start is refused rather than ignored, so a thread never runs earlier than its
    // creator asked.
    if (!start || (flags & CREATE_SUSPENDED)) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto record = kernel::start_thread(start, parameter);
    if (!record) {
        kernel::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (thread_id) *thread_id = record->id;
    return to_handle<HANDLE>(kernel::thread_handles().add(record));
}

BOOL CloseHandle(HANDLE handle) {
    kernel::checkpoint();
    if (!kernel::thread_handles().remove(from_handle(handle))) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL TerminateThread(HANDLE handle, DWORD exit_code) {
    kernel::checkpoint();
    auto thread = thread_of(handle);
    if (!thread) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A thread that has already finished keeps its exit code; the call still succeeds.
    kernel::request_termination(thread, exit_code);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    kernel::checkpoint();
    auto thread = thread_of(handle);
    if (!thread) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // An empty timeout stands for INFINITE; 0 stays a real timeout of zero milliseconds.
    std::optional<std::uint32_t> timeout;
    if (milliseconds != INFINITE) timeout = milliseconds;
    return kernel::wait_for_finish(*thread, timeout) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exit_code) {
    kernel::checkpoint();
    auto thread = thread_of(handle);
    if (!thread || !exit_code) {
        // When the handle is unknown and exit_code is null too, the handle is the error reported.
        kernel::set_last_error(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The lock keeps finished and exit_code consistent with each other while both are read.
    std::lock_guard lock(thread->mutex);
    *exit_code = thread->finished ? thread->exit_code : STILL_ACTIVE;
    return TRUE;
}

DWORD GetCurrentThreadId() {
    kernel::checkpoint();
    return kernel::current_thread_id();
}

DWORD GetLastError() {
    return kernel::last_error();
}

void SetLastError(DWORD error) {
    kernel::set_last_error(error);
}

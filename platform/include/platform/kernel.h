// Kernel services: threads, time, the current directory, debugger output, formatting.
//
// What we implement: real threads (CreateThread, CloseHandle, WaitForSingleObject,
// GetExitCodeThread, GetCurrentThreadId), the per-thread last error, the millisecond tick
// count and Sleep (both follow the test panel's virtual clock once a test switches to
// it), the process's current directory, OutputDebugStringA (each line goes to stderr in
// UTF-8, converted from code page 932, and is kept for the test panel), wsprintfA for
// %d %i %u %x %X %c %s %% with flags '-' and '0', a width and, for %s, a precision, and
// GetModuleHandleA(NULL).
//
// What we leave out: processes, events, mutexes, security attributes (accepted and
// ignored), thread suspension, wsprintfA's %l/%h size letters beyond skipping them.
//
// How we differ: TerminateThread cannot end a thread safely on this system. It marks the
// thread instead, and the thread ends at its next call into the platform: that call does
// not return to it, and the thread's destructors run while it unwinds (platform calls they
// make then work as usual). A marked thread that never calls into the platform again runs
// on. Handles of ended threads stay valid
// until CloseHandle. Directory paths are the host's: '/' separates components.
#pragma once

#include "platform/win_types.h"

// Last-error values the platform sets.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts a thread running `start(parameter)`. The attributes and the stack size are
// ignored; CREATE_SUSPENDED is refused (ERROR_INVALID_PARAMETER). Returns the thread's
// handle (close it with CloseHandle) and stores its id in *thread_id when given; NULL on
// failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD thread_id);

// Closes a thread handle; the thread itself runs on. FALSE with ERROR_INVALID_HANDLE for a
// handle that is not (or no longer) open.
BOOL CloseHandle(HANDLE handle);

// Marks the thread to end with `exit_code` at its next call into the platform (see the
// header comment). A thread that marks itself ends at once.
BOOL TerminateThread(HANDLE thread, DWORD exit_code);

// Waits until the thread has ended: WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a bad
// handle. The wait follows the real clock.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// The thread's exit code, or STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);

DWORD GetCurrentThreadId();

DWORD GetLastError();
void SetLastError(DWORD error);

// Milliseconds since the platform started, wrapping at 2^32. Follows the virtual clock
// while one is in use.
DWORD GetTickCount();

// Waits the given milliseconds; on the virtual clock, until the clock has been advanced
// that far. Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD milliseconds);

// Copies the current directory and its terminator into `buffer` (length in bytes) and
// returns the length copied without the terminator; when the buffer is too small it
// copies nothing and returns the size needed, terminator included. 0 on failure.
DWORD GetCurrentDirectoryA(DWORD buffer_length, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);

// Writes the text to the debugger output: stderr, one UTF-8 line per line of the text.
void OutputDebugStringA(LPCSTR text);

// Formats into `buffer`, which must hold 1024 bytes: output is cut at 1023 characters and
// always terminated. Returns the number of characters stored, without the terminator.
int wsprintfA(LPSTR buffer, LPCSTR format, ...);

// The program's instance handle for NULL; for a module name, NULL with
// ERROR_FILE_NOT_FOUND (a program is one module).
HMODULE GetModuleHandleA(LPCSTR module_name);

// The process-wide state of input polling and the one test every query shares.
#pragma once

#include <atomic>
#include <cstdint>

#include <platform/windows.h>

namespace kivo::input {

// The enable flag: 1 from program start until SetInputEnabled changes it.
extern std::atomic<int32_t> enabled;

inline bool Enabled() {
    return enabled.load(std::memory_order_relaxed) != 0;
}

// The down bit of a key's or mouse button's asynchronous state: 0x8000 or 0.
inline int32_t DownBit(int virtualKey) {
    return static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & 0x8000;
}

// True when no window is named, or the named one is in front.
inline bool InFrontOrUnset(HWND window) {
    return window == nullptr || GetForegroundWindow() == window;
}

} // namespace kivo::input

// The enable flag and the shared rectangle.
#include <input/input.h>

#include "input_state.h"

namespace kivo::input {

// Keeps the input switch and four shared integers in lock-free process-wide atomics; the setters
// overwrite them and later loads on any thread pick up the new values.
constinit std::atomic<int32_t> enabled{1};

namespace {

// Constant initialisation sets the zeros before any constructor of a global object runs, so even
// such a constructor can store here without being overwritten later.
constinit std::atomic<int32_t> sharedRect[4] = {0, 0, 0, 0};

} // namespace
} // namespace kivo::input

void SetInputEnabled(int32_t enabled) {
    // The parameter hides the flag of the same name, so the flag needs its full qualification.
    kivo::input::enabled.store(enabled, std::memory_order_relaxed);
}

void SetSharedRect(int32_t first, int32_t second, int32_t third, int32_t fourth) {
    using kivo::input::sharedRect;
    // Values are stored unchecked and unsorted: 9, 0, 3, 0 comes back as 9, 0, 3, 0.
    sharedRect[0].store(first, std::memory_order_relaxed);
    sharedRect[1].store(second, std::memory_order_relaxed);
    sharedRect[2].store(third, std::memory_order_relaxed);
    sharedRect[3].store(fourth, std::memory_order_relaxed);
}

void GetSharedRect(int32_t& first, int32_t& second, int32_t& third, int32_t& fourth) {
    using kivo::input::sharedRect;
    first = sharedRect[0].load(std::memory_order_relaxed);
    second = sharedRect[1].load(std::memory_order_relaxed);
    third = sharedRect[2].load(std::memory_order_relaxed);
    fourth = sharedRect[3].load(std::memory_order_relaxed);
}

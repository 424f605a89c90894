// The tick count and Sleep, on the platform's clock (real or virtual).
#include "core/kernel/clock.h"
#include "core/kernel/threads.h"
#include "platform/kernel.h"

using namespace kivo;

DWORD GetTickCount() {
    kernel::checkpoint();
    return kernel::read_tick_count();
}

void Sleep(DWORD milliseconds) {
    kernel::checkpoint();
    kernel::sleep_for(milliseconds);
    // A termination request that cut the sleep short ends the thread here.
    kernel::checkpoint();
}

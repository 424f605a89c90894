/*
 * Holds one error value per thread, starting at 0, so threads never overwrite each other's.
 */
#include "core/kernel/last_error.h"

namespace kivo::kernel {
namespace {
thread_local std::uint32_t error = 0;
}

std::uint32_t last_error() {
    return error;
}
void set_last_error(std::uint32_t value) {
    error = value;
}

} // namespace kivo::kernel

// The program's module: one per process, named by the instance handle that
// GetModuleHandleA(NULL) returns and that resource lookups check.
#pragma once

#include <cstdint>

namespace kivo::kernel {

// The handle value of the program's instance; the same value for the life of the process.
std::uintptr_t program_instance();

} // namespace kivo::kernel

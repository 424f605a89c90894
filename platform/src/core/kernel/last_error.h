// The calling thread's last error, as the API's entry points set it on failure.
#pragma once

#include <cstdint>

namespace kivo::kernel {

std::uint32_t last_error();
void set_last_error(std::uint32_t error);

} // namespace kivo::kernel

// The script's random numbers: a linear congruential generator whose output is bits 16-30
// of its state.
#include <script/random.h>

namespace {

uint32_t state = 1;

} // namespace

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    state = state * 214013u + 2531011u; // modulo 2^32
    const auto output = static_cast<int32_t>((state >> 16) & 0x7FFF);
    return output % n;
}

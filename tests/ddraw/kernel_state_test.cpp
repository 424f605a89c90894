// Every row kernel returns with the upper halves of the vector registers in their initial
// state. A kernel that leaves them in use makes the SSE code after it, in any kernel of any
// set, pay for the mixed register state on every instruction until something clears it;
// the processor's own record of which register state is in use (XGETBV with ECX = 1)
// shows the fault without timing anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ddraw/row_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace kivo::ddraw {
namespace {

// Bits of the register state in use: 2 the upper halves of the 256-bit registers 0 to 15,
// 6 the upper halves of the 512-bit ones. (Bit 7, registers 16 to 31, is left out: the
// library's own copies use those registers, which no SSE instruction shares.)
constexpr std::uint64_t wide_vector_state = (1u << 2) | (1u << 6);

bool can_read_state_in_use() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(1, 0, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d)) return false;
    return a & (1u << 2); // XGETBV with ECX = 1
}

std::uint64_t state_in_use() {
    std::uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (std::uint64_t{high} << 32) | low;
}

__attribute__((target("avx"))) void clear_upper_halves() {
    _mm256_zeroupper();
}

struct KernelCall {
    const char* name;
    std::function<void(const RowKernels&)> call;
};

TEST(RowKernelState, EveryKernelLeavesTheWideRegistersClear) {
    if (!can_read_state_in_use()) GTEST_SKIP() << "the processor does not report its state";
    // Long enough for every kernel's widest loop and its tail.
    constexpr int count = 203;
    std::vector<std::uint16_t> s16(2 * count + 8, 0xF81F), d16(2 * count + 8), e16(2 * count + 8);
    std::vector<std::uint32_t> s32(2 * count + 8, 0xFF00FF), d32(2 * count + 8), e32(2 * count + 8);
    for (int i = 0; i < count; i += 3)
        s16[static_cast<std::size_t>(i)] = 0x1234, s32[static_cast<std::size_t>(i)] = 0x123456;
    auto* b16 = reinterpret_cast<std::uint8_t*>(d16.data());
    auto* b32 = reinterpret_cast<std::uint8_t*>(d32.data());
    const ByteSpan spans[] = {{0, 2}, {4, 70}, {80, 400}};
    const RowSpan row_spans[] = {{0, 0, 2}, {0, 4, 70}, {1, 80, 400}};
    const std::uint16_t compact_spans[] = {2, 0, 2, 4, 66, 1, 80, 320};
    const KernelCall calls[] = {
        {"keyed16",
         [&](const RowKernels& k) { k.keyed16(d16.data(), s16.data(), count, 0xF81F, 0xFFFF); }},
        {"keyed32",
         [&](const RowKernels& k) {
             k.keyed32(d32.data(), s32.data(), count, 0xFF00FF, 0xFFFFFF);
         }},
        {"keyed_block16",
         [&](const RowKernels& k) {
             k.keyed_block16(b16, 200, reinterpret_cast<const std::uint8_t*>(s16.data()), 200, 90,
                             2, 0xF81F, 0xFFFF);
         }},
        {"keyed_block32",
         [&](const RowKernels& k) {
             k.keyed_block32(b32, 400, reinterpret_cast<const std::uint8_t*>(s32.data()), 400, 90,
                             2, 0xFF00FF, 0xFFFFFF);
         }},
        {"copy_spans",
         [&](const RowKernels& k) {
             k.copy_spans(b32, reinterpret_cast<const std::uint8_t*>(s32.data()), spans, 3);
         }},
        {"copy_compact_span_rows",
         [&](const RowKernels& k) {
             k.copy_compact_span_rows(b32, 400, reinterpret_cast<const std::uint8_t*>(s32.data()),
                                      400, compact_spans, 2);
         }},
        {"copy_packed_spans",
         [&](const RowKernels& k) {
             k.copy_packed_spans(b32, 400, reinterpret_cast<const std::uint8_t*>(s32.data()),
                                 row_spans, 3);
         }},
        {"fill16", [&](const RowKernels& k) { k.fill16(d16.data(), count, 0x1234); }},
        {"fill32", [&](const RowKernels& k) { k.fill32(d32.data(), count, 0x123456); }},
        {"reverse16", [&](const RowKernels& k) { k.reverse16(d16.data(), s16.data(), count); }},
        {"reverse32", [&](const RowKernels& k) { k.reverse32(d32.data(), s32.data(), count); }},
        {"double16", [&](const RowKernels& k) { k.double16(d16.data(), s16.data(), count); }},
        {"double32", [&](const RowKernels& k) { k.double32(d32.data(), s32.data(), count); }},
        {"double_twice16",
         [&](const RowKernels& k) { k.double_twice16(d16.data(), e16.data(), s16.data(), count); }},
        {"double_twice32",
         [&](const RowKernels& k) { k.double_twice32(d32.data(), e32.data(), s32.data(), count); }},
        {"keyed_double16",
         [&](const RowKernels& k) {
             k.keyed_double16(d16.data(), e16.data(), s16.data(), count, 0xF81F, 0xFFFF);
         }},
        {"keyed_double32",
         [&](const RowKernels& k) {
             k.keyed_double32(d32.data(), e32.data(), s32.data(), count, 0xFF00FF, 0xFFFFFF);
         }},
    };
    for (const RowKernels* kernels : available_row_kernels())
        for (const KernelCall& c : calls) {
            clear_upper_halves();
            c.call(*kernels);
            const std::uint64_t in_use = state_in_use() & wide_vector_state;
            EXPECT_EQ(in_use, 0u) << kernels->name << "." << c.name;
        }
}

} // namespace
} // namespace kivo::ddraw

#endif

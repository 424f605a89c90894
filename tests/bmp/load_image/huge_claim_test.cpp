// Small files whose headers claim huge pictures (within the pixel cap): loading one costs
// little more than what the file holds. The section comes zero-filled without its pages
// being touched, and only the rows the file's pixel data reaches are written, so the
// process's peak resident memory grows by far less than the picture's size. Uncompressed
// rows that stop short of the claimed picture are refused; an RLE stream that reaches its
// end-of-bitmap mark early loads, the rest of the picture index 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "bmp_builder.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace kivo::bmp::testing {
namespace {

constexpr long long mib = 1024 * 1024;

// A value of /proc/self/status in bytes ("VmHWM", "VmRSS"); -1 when it cannot be read.
long long status_bytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return -1;
}

// Starts the peak resident size again from the present one.
bool reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

struct HugeClaim {
    const char* name;
    BmpBuilder file;
    bool loads;
    // A byte the file's pixel data sets, at this offset of the section's memory.
    std::size_t set_at = 0;
    std::uint8_t set_value = 0;
};

// 16384 x 16384 is the pixel cap (2^28); at 32 bits that is 1 GiB of section.
BmpBuilder claim(std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                 std::vector<std::uint8_t> pixels, std::vector<std::uint32_t> palette = {}) {
    BmpBuilder b;
    b.width = 16384;
    b.height = height;
    b.bits = bits;
    b.compression = compression;
    b.palette = std::move(palette);
    b.pixels = std::move(pixels);
    return b;
}

std::vector<HugeClaim> huge_claims() {
    // RLE8: a few hundred lines of one short run each, then the end of the bitmap: about
    // 1 KB of stream for a picture of 256 MiB.
    std::vector<std::uint8_t> stream;
    for (int line = 0; line < 250; ++line)
        stream.insert(stream.end(), {2, 7, 0, 0});
    stream.insert(stream.end(), {0, 1});
    return {
        {"the 58-byte file: 32 bits, bottom-up, one pixel of data",
         claim(16384, 32, 0, {0x11, 0x22, 0x33, 0x44}), false},
        {"32 bits, top-down, one row and a half of data",
         claim(-16384, 32, 0, std::vector<std::uint8_t>(16384 * 4 * 3 / 2, 0x5A)), false},
        {"24 bits, bottom-up, two rows of data",
         claim(10000, 24, 0, std::vector<std::uint8_t>(16384 * 3 * 2, 0x3C)), false},
        {"16-bit fields converted to 32 bits, two rows of data",
         [] {
             BmpBuilder b = claim(16384, 16, 3, std::vector<std::uint8_t>(16384 * 2 * 2, 0x3C));
             b.masks = {0x0F00, 0x00F0, 0x000F};
             return b;
         }(),
         false},
        {"8-bit RLE, 1 KB of stream", claim(16384, 8, 1, stream, {0, 0xFFFFFF}), true,
         249 * std::size_t{16384} + 1, 7},
    };
}

TEST(HugeClaim, CostsWhatTheFileHoldsNotWhatItClaims) {
    ASSERT_TRUE(reset_peak()) << "the peak resident size cannot be reset here";
    const std::string path =
        ::testing::TempDir() + "huge_claim_" + std::to_string(::getpid()) + ".bmp";
    for (const HugeClaim& c : huge_claims()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = c.file.bytes();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        const long long resident_before = status_bytes("VmRSS");
        ASSERT_TRUE(reset_peak());

        SetLastError(0);
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        const DWORD error = GetLastError();
        const long long peak = status_bytes("VmHWM");
        EXPECT_LT(peak - resident_before, 64 * mib)
            << "loading grew the resident memory from " << resident_before / mib << " MiB to a "
            << "peak of " << peak / mib << " MiB";
        if (!c.loads) {
            EXPECT_EQ(bitmap, nullptr) << "the pixel data ends before the picture does";
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            continue;
        }
        ASSERT_NE(bitmap, nullptr) << "last error " << error;

        // The section is whole: the pixels the file holds are there, the rest is zero.
        DIBSECTION section{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
        EXPECT_EQ(section.dsBm.bmWidth, 16384);
        EXPECT_EQ(section.dsBm.bmHeight, std::abs(c.file.height));
        const auto* memory = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory[c.set_at], c.set_value);
        const std::size_t size = static_cast<std::size_t>(section.dsBm.bmWidthBytes) *
                                 static_cast<std::size_t>(section.dsBm.bmHeight);
        EXPECT_EQ(memory[size / 2], 0);
        EXPECT_EQ(memory[size - 1], 0);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace kivo::bmp::testing

// Feeds arbitrary bytes to LoadImageA as a BMP file, through its whole route: reading the
// file, the headers, making the DIB section and decoding into it. A bitmap that loads must
// describe itself consistently, and reading and drawing it (a corner copied into a small
// section, the pixels at its far ends read) must stay inside its memory. Pictures as large
// as a program may load are allowed, so the fuzzer also sees the size cap's edge.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The file LoadImageA reads: a memory file, rewritten for each input.
int memory_file() {
    static const int fd = memfd_create("bmp_load_image_fuzzer", MFD_CLOEXEC);
    require(fd >= 0);
    return fd;
}

void write_file(const std::uint8_t* data, std::size_t size) {
    const int fd = memory_file();
    require(ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        ssize_t wrote = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        require(wrote > 0);
        done += static_cast<std::size_t>(wrote);
    }
}

// The loaded section read as a program would: its description, its corner drawn into a
// small 32-bit section, and the first and last bytes of its memory.
void use(HBITMAP bitmap) {
    DIBSECTION section{};
    require(GetObjectA(bitmap, sizeof section, &section) == static_cast<int>(sizeof section));
    const BITMAP& bm = section.dsBm;
    require(bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmBits != nullptr);
    require(bm.bmWidthBytes % 4 == 0);
    require(static_cast<std::int64_t>(bm.bmWidthBytes) * 8 >=
            static_cast<std::int64_t>(bm.bmWidth) * bm.bmBitsPixel);
    const auto* bytes = static_cast<const volatile std::uint8_t*>(bm.bmBits);
    const std::size_t size =
        static_cast<std::size_t>(bm.bmWidthBytes) * static_cast<std::size_t>(bm.bmHeight);
    (void)bytes[0];
    (void)bytes[size - 1];

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* target_bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &target_bits, nullptr, 0);
    require(target != nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ old_from = SelectObject(from, bitmap);
    HGDIOBJ old_to = SelectObject(to, target);
    require(old_from && old_to);
    // One copy at the top-left corner, one that reaches past the bitmap's far corner.
    BitBlt(to, 0, 0, 16, 16, from, 0, 0, SRCCOPY);
    BitBlt(to, 0, 0, 16, 16, from, bm.bmWidth - 8, bm.bmHeight - 8, SRCCOPY);
    (void)GetPixel(from, bm.bmWidth - 1, bm.bmHeight - 1);
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_file(data, size);
    static const std::string path = "/proc/self/fd/" + std::to_string(memory_file());
    HANDLE loaded = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!loaded) return 0;
    HBITMAP bitmap = static_cast<HBITMAP>(loaded);
    use(bitmap);
    require(DeleteObject(bitmap));
    return 0;
}

// The surfaces' pixel format after every build, 24-bit colors as 16-bit pixels, the
// brightness pass over each composed frame, and the raw frame copy.
#include <graphics/xdraw.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "brightness_rows.h"
#include "graphics_state.h"
#include "surface_access.h"
#include "texts.h"

using kivo::graphics::state;

namespace {

constexpr int kRawWidth = 640;
constexpr int kRawHeight = 480;
constexpr int kRawRowBytes = kRawWidth * 2;

// One mask per color channel, as DirectDraw describes a surface's pixels.
struct Masks {
    DWORD red;
    DWORD green;
    DWORD blue;
};

Masks MasksOf(const kivo::graphics::SurfaceLock& lock) {
    const DDPIXELFORMAT& format = lock.desc().ddpfPixelFormat;
    return Masks{format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
}

// Remakes the back DIB in the back surface's own format when it has another one, so that
// the brightness snapshot is a plain copy and the pass reads what it writes.
void KeepBackDibInStep(const kivo::graphics::SurfaceLock& back) {
    // Most calls end at this check: the DIB is remade only when the depth or one of the three
    // masks differs from those recorded with it.
    const int depth = back.bitsPerPixel();
    const Masks masks = MasksOf(back);
    if (state.backDib != nullptr && state.backDibDepth == depth &&
        state.backDibMasks[0] == masks.red && state.backDibMasks[1] == masks.green &&
        state.backDibMasks[2] == masks.blue) {
        return;
    }
    // The three masks follow the header directly because that is where GDI looks for them in a
    // BI_BITFIELDS bitmap.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = state.width;
    // A negative height makes the DIB top-down, so row y starts at y times the stride, as
    // ApplyBrightness counts it.
    info.header.biHeight = -state.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(depth);
    // Masks go with 16 and 32 bits only; a 24-bit DIB has a fixed byte order and is plain BI_RGB.
    info.header.biCompression = depth == 24 ? BI_RGB : BI_BITFIELDS;
    info.masks[0] = masks.red;
    info.masks[1] = masks.green;
    info.masks[2] = masks.blue;
    // At any other depth the old DIB and its recorded format stay, and ApplyBrightness then finds
    // the depths unequal and leaves the frame alone.
    if (depth != 16 && depth != 24 && depth != 32) return;

    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    // The old DIB is given up only once the new one exists, so the handle, the bits pointer and
    // the recorded format always describe the same bitmap.
    if (dib == nullptr) return;
    if (state.backDib != nullptr) DeleteObject(state.backDib);
    state.backDib = dib;
    state.backBits = bits;
    state.backDibDepth = depth;
    state.backDibMasks[0] = masks.red;
    state.backDibMasks[1] = masks.green;
    state.backDibMasks[2] = masks.blue;
}

// Bytes from one DIB row to the next, rounded up to a multiple of four as GDI lays them out: 641
// pixels of 16 bits fill 1282 bytes but take 1284.
long DibStride(int width, int depth) {
    return ((long{width} * depth + 31) / 32) * 4;
}

} // namespace

int XDRAW::UpdatePixelDepth() {
    HDC screen = GetDC(nullptr);
    // A bitmap compatible with the screen takes on the desktop's color depth, which a 1 × 1 probe
    // is enough to read.
    HBITMAP probe = CreateCompatibleBitmap(screen, 1, 1);
    BITMAP description{};
    GetObjectA(probe, sizeof description, &description);
    DeleteObject(probe);
    ReleaseDC(nullptr, screen);

    const bool windowed = kivo::graphics::Windowed();
    // In a window the desktop decides the depth. Full screen it is the depth of the mode that was
    // set, which the fall-back in BuildSurfaces may have lowered.
    m_bitDepth = windowed ? description.bmBitsPixel : state.depth;
    char line[256];
    std::snprintf(line, sizeof line, "%s %dbit\n",
                  windowed ? kivo::graphics::text::kChangeWindowed
                           : kivo::graphics::text::kChangeFull,
                  m_bitDepth);
    OutputDebugStringA(line);
    // CountColorBits takes and drops a lock of its own on the back surface, so it has to finish
    // before the lock below is taken.
    m_colorBits = CountColorBits(nullptr, nullptr, nullptr);

    if (kivo::graphics::SurfacesBuilt()) {
        kivo::graphics::SurfaceLock back(state.back, DDLOCK_WAIT);
        if (back.locked()) KeepBackDibInStep(back);
    }
    return m_bitDepth;
}

// Gives 0 before the surfaces are built and -1 when the back surface cannot be locked; in both
// cases the caller's masks are left untouched. Each mask pointer may be null.
int XDRAW::CountColorBits(DWORD* redMask, DWORD* greenMask, DWORD* blueMask) {
    if (!kivo::graphics::SurfacesBuilt()) return 0;
    Masks masks{};
    {
        kivo::graphics::SurfaceLock back(state.back, DDLOCK_WAIT);
        if (!back.locked()) return -1;
        masks = MasksOf(back);
    }
    if (redMask != nullptr) *redMask = masks.red;
    if (greenMask != nullptr) *greenMask = masks.green;
    if (blueMask != nullptr) *blueMask = masks.blue;
    // The channels' bits are joined and counted, so unused bits drop out: 5-6-5 gives 16, 5-5-5
    // gives 15, and a 32-bit pixel with three 8-bit channels gives 24.
    const int bits = std::popcount(masks.red | masks.green | masks.blue);
    char line[256];
    std::snprintf(line, sizeof line, kivo::graphics::text::kColorBitsFormat, bits);
    OutputDebugStringA(line);
    return bits;
}

// Red is read from bits 16 to 23 and blue from bits 0 to 7, and the low bits of each channel are
// cut off. 0xFF8040 gives 31, 32 and 8, packed as 0xFC08; with colorBits 15, green keeps five bits
// (16) and the result is 0x7E08. Any count other than 15 packs as 5-6-5.
WORD XDRAW::ColorTo16(COLORREF color, int colorBits) {
    const DWORD r = (color >> 19) & 31;
    const DWORD b = (color >> 3) & 31;
    if (colorBits == 15) return static_cast<WORD>(r << 10 | ((color >> 11) & 31) << 5 | b);
    return static_cast<WORD>(r << 11 | ((color >> 10) & 63) << 5 | b);
}

void XDRAW::ApplyBrightness() {
    const int level = std::clamp(m_brightness, 0, 256);
    // Level 256 is full brightness and needs no pass, so such a frame is neither locked nor copied
    // to the snapshot.
    if (level == 256 || state.depth < 16 || m_bitDepth < 16 || !kivo::graphics::SurfacesBuilt()) {
        return;
    }
    kivo::graphics::SurfaceLock back(state.back, DDLOCK_WAIT);
    if (!back.locked()) return;
    // The comparison runs again on each dimmed frame, so a back surface whose format has changed
    // gets a matching DIB before its rows are copied.
    KeepBackDibInStep(back);
    const int depth = back.bitsPerPixel();
    // A surface whose DIB could not be made in its format keeps its frame as it is.
    if (state.backDib == nullptr || depth != state.backDibDepth ||
        MasksOf(back).red != state.backDibMasks[0]) {
        return;
    }
    // The snapshot and the pass go row by row in one read of each: the DIB is in the
    // surface's own format, so each pixel is kept in it as it is and scaled in place.
    const DWORD mask = back.colorMask();
    // The smaller of both sizes keeps the loop inside the DIB, which is state.width by
    // state.height, and inside the surface.
    const int width = std::min(state.width, back.width());
    const int height = std::min(state.height, back.height());
    // The stride comes from the width the DIB was made with, not from the clipped width, or rows
    // would drift when the surface is narrower.
    const long stride = DibStride(state.width, depth);
    const auto rowBytes = static_cast<std::size_t>(width * (depth / 8));
    auto* snapshot = static_cast<unsigned char*>(state.backBits);
    namespace rows = kivo::graphics::brightness;
    for (int y = 0; y < height; ++y) {
        unsigned char* kept = snapshot + y * stride;
        unsigned char* row = back.bits() + y * back.pitch();
        const auto pixels = static_cast<std::size_t>(width);
        // All channel bits together are 0x7FFF in a 5-5-5 surface and 0xFFFF in a 5-6-5 one, which
        // tells the two 16-bit layouts apart.
        if (depth == 16 && mask == 0x7FFF) {
            rows::Rgb555Kept(reinterpret_cast<std::uint16_t*>(row),
                             reinterpret_cast<std::uint16_t*>(kept), pixels, level);
        } else if (depth == 16) {
            rows::Rgb565Kept(reinterpret_cast<std::uint16_t*>(row),
                             reinterpret_cast<std::uint16_t*>(kept), pixels, level);
        } else {
            // At 24 and 32 bits the row is handled as bytes, so the count passed is in bytes, not
            // pixels: 640 pixels at 24 bits are 1920.
            rows::BytesKept(row, kept, rowBytes, level);
        }
    }
}

void XDRAW::CopyRawFrame(const void* block, int) {
    if (block == nullptr || IsWindow(kivo::graphics::Window()) == FALSE ||
        !kivo::graphics::SurfacesBuilt()) {
        return;
    }
    kivo::graphics::SurfaceLock back(state.back, DDLOCK_WAIT);
    if (!back.locked()) return;
    // The block is a 640 × 480 picture of 16-bit pixels with no gaps between rows.
    if (back.bitsPerPixel() != 16 || back.width() < kRawWidth || back.height() < kRawHeight) {
        return;
    }
    const auto* rows = static_cast<const unsigned char*>(block);
    for (int y = 0; y < kRawHeight; ++y) {
        // The surface's rows may be padded, so its side advances by the pitch while the block
        // advances by exactly 1280 bytes.
        std::memcpy(back.bits() + y * back.pitch(), rows + y * kRawRowBytes, kRawRowBytes);
    }
}

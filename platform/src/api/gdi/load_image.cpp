// LoadImageA for bitmaps: a BMP file read by our own decoder into a DIB section of the file's
// own format (see core/bmp/bmp_image.h for the formats that are converted on the way).
//
// What we implement: IMAGE_BITMAP with LR_LOADFROMFILE, at the file's own size (desired size
// 0 x 0, or exactly the file's size). With or without LR_CREATEDIBSECTION the result is a DIB
// section: it draws the same as a device-dependent bitmap would.
// What we leave out: icons and cursors, bitmaps from resources (the program's resource table
// holds none, so a name without LR_LOADFROMFILE is not found), stretching to another size,
// LR_MONOCHROME and the color-mapping flags (ignored).
// The file is outside input: only regular files of at most 256 MiB are read, and the decoder
// checks everything else. The pixels are decoded straight into the section, so an image is
// never held twice. A file whose pixel data ends before the picture does is refused like one
// whose headers are damaged: the section made for it is deleted again.
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/bmp/bmp_decoder.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

constexpr std::size_t max_file_bytes = std::size_t{256} << 20;

// Reads a whole regular file; on failure returns the error for the caller's last error.
DWORD read_regular_file(const char* path, std::vector<std::uint8_t>& out) {
    // Non-blocking, so that opening a FIFO or a device cannot hang; regular files ignore it.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return ERROR_ACCESS_DENIED;
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_file_bytes)
        return ERROR_NOT_ENOUGH_MEMORY;
    // The file may change size while we read: read at most what fstat gave, stop at its end.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ERROR_ACCESS_DENIED;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    return ERROR_SUCCESS;
}

// A BITMAPINFO for the decoded image: the header, then the palette or the three masks.
std::vector<std::uint8_t> bitmap_info_for(const kivo::bmp::DecodedBitmap& image) {
    std::vector<std::uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = image.width;
    header.biHeight = image.top_down ? -image.height : image.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(image.format.bits_per_pixel);
    header.biClrUsed = static_cast<DWORD>(image.palette.size());
    header.biXPelsPerMeter = header.biYPelsPerMeter = 2835;
    std::uint8_t* colors = storage.data() + sizeof(BITMAPINFOHEADER);
    if (image.compression == kivo::bmp::DibCompression::bitfields) {
        header.biCompression = BI_BITFIELDS;
        const DWORD masks[3] = {image.format.red_mask, image.format.green_mask,
                                image.format.blue_mask};
        std::memcpy(colors, masks, sizeof(masks));
    } else {
        header.biCompression = BI_RGB;
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            const RGBQUAD quad{image.palette[i].blue, image.palette[i].green, image.palette[i].red,
                               0};
            std::memcpy(colors + i * sizeof(RGBQUAD), &quad, sizeof(quad));
        }
    }
    std::memcpy(storage.data(), &header, sizeof(header));
    return storage;
}

// An empty (zero-filled) DIB section of the described layout; `rows` is set to its pixels.
HBITMAP create_dib_section(const kivo::bmp::DecodedBitmap& image, std::span<std::uint8_t>& rows) {
    std::vector<std::uint8_t> info = bitmap_info_for(image);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    // The rows are decoded by the decoder's layout, so the section must have exactly that one.
    DIBSECTION section{};
    if (!bits ||
        GetObjectA(bitmap, sizeof(section), &section) != static_cast<int>(sizeof(section)) ||
        static_cast<std::size_t>(section.dsBm.bmWidthBytes) != image.row_bytes ||
        section.dsBm.bmHeight != image.height) {
        DeleteObject(bitmap);
        return nullptr;
    }
    rows = std::span<std::uint8_t>(static_cast<std::uint8_t*>(bits),
                                   image.row_bytes * static_cast<std::size_t>(image.height));
    return bitmap;
}

} // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    kivo::kernel::checkpoint();
    if (type != IMAGE_BITMAP || !name || width < 0 || height < 0) {
        kivo::kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(flags & LR_LOADFROMFILE) || IS_INTRESOURCE(name)) {
        kivo::kernel::set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<std::uint8_t> file;
    if (DWORD error = read_regular_file(name, file); error != ERROR_SUCCESS) {
        kivo::kernel::set_last_error(error);
        return nullptr;
    }
    kivo::bmp::DecodeResult decoded = kivo::bmp::describe_bmp(file);
    if (!decoded.ok() || (width && width != decoded.image.width) ||
        (height && height != decoded.image.height)) {
        kivo::kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::span<std::uint8_t> rows;
    HBITMAP bitmap = create_dib_section(decoded.image, rows);
    if (!bitmap) {
        kivo::kernel::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // RLE pixels the stream never reaches keep the new section's zeros: index 0.
    if (!kivo::bmp::decode_bmp_rows(file, decoded.image, rows)) {
        DeleteObject(bitmap);
        kivo::kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return bitmap;
}

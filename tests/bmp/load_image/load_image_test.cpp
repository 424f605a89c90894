// LoadImageA(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION) as the
// graphics code calls it: the DIB section it returns, and every way it can fail.
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bmp_builder.h"
#include "bmpsuite.h"
#include "core/bmp/bmp_decoder.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "rgba_image.h"
#include "testing/live_objects.h"

namespace kivo::bmp::testing {
namespace {

namespace panel = kivo::panel;

constexpr UINT load_flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

// The null module and LR_LOADFROMFILE make the name a path. Width and height 0 take the size from
// the file, since LR_DEFAULTSIZE is not among the flags. The caller owns the returned bitmap and
// must pass it to DeleteObject.
HBITMAP load(const std::string& path, UINT flags = load_flags, int width = 0, int height = 0) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, width, height, flags));
}

// A file, named from the suite's root, and what its section must report. The bits and compression
// are the section's, not the file's: pal4rle.bmp is stored run-length coded but is expected as
// plain 4-bit BI_RGB rows.
struct LoadCase {
    const char* file;
    WORD bits;
    DWORD compression;
    bool top_down;
    // GoogleTest finds this friend by argument lookup and prints the file name for a failing
    // parameter, where it would otherwise dump the struct's raw bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.file; }
};

const LoadCase load_cases[] = {
    {"g/pal1.bmp", 1, BI_RGB, false},     {"g/pal4rle.bmp", 4, BI_RGB, false},
    {"g/pal8.bmp", 8, BI_RGB, false},     {"g/pal8topdown.bmp", 8, BI_RGB, true},
    {"g/pal8os2.bmp", 8, BI_RGB, false},  {"g/pal8w125.bmp", 8, BI_RGB, false},
    {"g/rgb16.bmp", 16, BI_RGB, false},   {"g/rgb16-565.bmp", 16, BI_BITFIELDS, false},
    {"g/rgb24.bmp", 24, BI_RGB, false},   {"g/rgb32.bmp", 32, BI_RGB, false},
    {"g/rgb32bf.bmp", 32, BI_RGB, false}, // unusual masks, converted to XRGB
};

class LoadFromFile : public ::testing::TestWithParam<LoadCase> {};

// Loads the file through LoadImageA and decodes it again directly, then holds the section against
// the decoder's result. Format fields come from the table instead, so a wrong format in the
// decoder cannot confirm itself.
TEST_P(LoadFromFile, GivesADibSectionOfTheFilesFormat) {
    const LoadCase& c = GetParam();
    const std::string path = bmpsuite_dir() + "/" + c.file;
    HBITMAP bitmap = load(path);
    ASSERT_NE(bitmap, nullptr) << "last error " << GetLastError();

    DecodeResult decoded = decode_bmp(read_file(path));
    ASSERT_TRUE(decoded.ok());
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, decoded.image.width);
    EXPECT_EQ(section.dsBm.bmHeight, decoded.image.height);
    EXPECT_EQ(section.dsBm.bmBitsPixel, c.bits);
    EXPECT_EQ(section.dsBmih.biBitCount, c.bits);
    EXPECT_EQ(section.dsBmih.biCompression, c.compression);
    // Direction shows only in the sign of biHeight, negative for top-down rows; bmHeight is
    // compared with the decoded height above.
    EXPECT_EQ(section.dsBmih.biHeight < 0, c.top_down);
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    // Fatal on a mismatch, because the memcmp below runs over the decoder's byte count and is
    // meaningful only when both sides have the same row stride.
    ASSERT_EQ(static_cast<std::size_t>(section.dsBm.bmWidthBytes), decoded.image.row_bytes);
    EXPECT_EQ(
        std::memcmp(section.dsBm.bmBits, decoded.image.bits.data(), decoded.image.bits.size()), 0)
        << "the section holds the decoded rows";

    // GetObjectA tells from the buffer size which structure is wanted, so the same handle must
    // also answer with the shorter BITMAP and return that size.
    BITMAP plain{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof(plain), &plain), static_cast<int>(sizeof(plain)));
    EXPECT_EQ(plain.bmWidth, section.dsBm.bmWidth);
    EXPECT_EQ(plain.bmHeight, section.dsBm.bmHeight);
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(LoadImage, LoadFromFile, ::testing::ValuesIn(load_cases),
                         [](const auto& param_info) {
                             // Adding 2 skips the "g/" prefix, so "g/pal8.bmp" reaches test_name
                             // as "pal8.bmp". Each entry of the table therefore has to start with
                             // a one-letter folder.
                             return test_name(param_info.param.file + 2);
                         });

// What GDI shows of a loaded bitmap is the reference rendering (8-bit-per-channel and indexed
// files, whose colors need no rounding).
TEST(LoadImage, DrawsAsTheReferenceRendering) {
    struct Case {
        const char* file;
        const char* reference;
    };
    // Pairs share a reference where the files differ only in storage: pal8topdown must look like
    // pal8, which proves row order, and rgb32bf like rgb24, which proves the mask conversion.
    const Case cases[] = {
        {"pal1bg", "pal1bg"}, {"pal4rle", "pal4"},  {"pal8topdown", "pal8"},
        {"rgb24", "rgb24"},   {"rgb32bf", "rgb24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HBITMAP bitmap = load(bmpsuite_dir() + "/g/" + c.file + ".bmp");
        ASSERT_NE(bitmap, nullptr);
        RgbaImage reference;
        ASSERT_TRUE(read_png(bmpsuite_dir() + "/reference/" + c.reference + ".png", reference));
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        // GetPixel reads from whatever bitmap the context has selected, so the loaded one goes in
        // first and the earlier one is kept to be put back.
        HGDIOBJ previous = SelectObject(dc, bitmap);
        int differing = 0;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x) {
                Rgba want = reference.at(x, y);
                // The right side of && runs only for a mismatch, so differing counts each wrong
                // pixel while just the first one reports its position.
                if (GetPixel(dc, x, y) != RGB(want.r, want.g, want.b) && differing++ == 0)
                    ADD_FAILURE() << "first difference at (" << x << "," << y << ")";
            }
        EXPECT_EQ(differing, 0);
        // The bitmap must leave the context before DeleteObject, since GDI does not delete a
        // bitmap that is still selected.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(LoadImage, DesiredSizeMayOnlyBeTheFilesOwn) {
    const std::string path = bmpsuite_dir() + "/g/pal8.bmp"; // 127 x 64
    // Naming the file's exact size must succeed just as 0 x 0 does; the 64 x 32 request below must
    // give null instead of a scaled picture.
    HBITMAP same = load(path, load_flags, 127, 64);
    EXPECT_NE(same, nullptr);
    DeleteObject(same);
    EXPECT_EQ(load(path, load_flags, 64, 32), nullptr) << "stretching is not offered";
}

TEST(LoadImage, WithoutDibSectionFlagStillGivesTheBitmap) {
    HBITMAP bitmap = load(bmpsuite_dir() + "/g/rgb24.bmp", LR_LOADFROMFILE);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 127);
    DeleteObject(bitmap);
}

// ---- Failures -----------------------------------------------------------------------------

class LoadFailure : public ::testing::Test {
  protected:
    // Gives each test its own folder. The pattern is a local array because mkdtemp writes the
    // chosen name over the X characters, and a failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        char pattern[] = "/tmp/kivo-load-image-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string path = dir + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed back. An existing file of that name is
        // replaced.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string dir;
};

TEST_F(LoadFailure, EachRefusalGivesNullAndItsLastError) {
    const std::string good = bmpsuite_dir() + "/g/pal8.bmp";
    std::string fifo = dir + "/pipe.bmp";
    // Nothing ever opens the writing end, so a loader that opened this pipe in the ordinary
    // blocking way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string huge = dir + "/huge.bmp";
    {
        // Sparse: a size over the cap costs no disk. It starts like a good file.
        std::vector<unsigned char> start = read_file(good);
        write("huge.bmp", start);
        // 256 << 20 is 268435456 bytes; one more puts the file just past the cap. The valid start
        // means its contents give no earlier reason to refuse it.
        ASSERT_EQ(truncate(huge.c_str(), (off_t{256} << 20) + 1), 0);
    }
    std::string unreadable = write("locked.bmp", read_file(good));
    // Taking the permissions away has to follow the write, which needs them. The case stays out of
    // the table because its result depends on the user running the test.
    chmod(unreadable.c_str(), 0);
    const bool root = geteuid() == 0; // root reads any file

    struct Case {
        const char* name;
        std::string path;
        UINT type;
        UINT flags;
        DWORD error;
    };
    const Case cases[] = {
        {"missing file", dir + "/missing.bmp", IMAGE_BITMAP, load_flags, ERROR_FILE_NOT_FOUND},
        {"directory", dir, IMAGE_BITMAP, load_flags, ERROR_ACCESS_DENIED},
        {"fifo, without waiting for a writer", fifo, IMAGE_BITMAP, load_flags, ERROR_ACCESS_DENIED},
        {"device", "/dev/zero", IMAGE_BITMAP, load_flags, ERROR_ACCESS_DENIED},
        {"over the size cap", huge, IMAGE_BITMAP, load_flags, ERROR_NOT_ENOUGH_MEMORY},
        {"not a bitmap", write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), IMAGE_BITMAP, load_flags,
         ERROR_INVALID_PARAMETER},
        {"refused by the decoder", bmpsuite_dir() + "/b/badwidth.bmp", IMAGE_BITMAP, load_flags,
         ERROR_INVALID_PARAMETER},
        {"icon", good, IMAGE_ICON, load_flags, ERROR_INVALID_PARAMETER},
        {"cursor", good, IMAGE_CURSOR, load_flags, ERROR_INVALID_PARAMETER},
        {"resource name (no bitmaps in resources)", good, IMAGE_BITMAP, LR_CREATEDIBSECTION,
         ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each call so that an error left by the previous case cannot pass for this
        // one's.
        SetLastError(0);
        EXPECT_EQ(LoadImageA(nullptr, c.path.c_str(), c.type, 0, 0, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    if (!root) {
        SetLastError(0);
        EXPECT_EQ(load(unreadable), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, load_flags), nullptr);
    // MAKEINTRESOURCEA packs a small number into the pointer, so it must not be read as a string.
    // For this and the null name only the null result is checked, not the last error.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(101), IMAGE_BITMAP, 0, 0, load_flags), nullptr);
}

TEST_F(LoadFailure, PixelDataEndingBeforeThePictureGivesNullAndLeavesNothing) {
    const std::vector<unsigned char> rgb24 = read_file(bmpsuite_dir() + "/g/rgb24.bmp");
    const std::vector<unsigned char> rle8 = read_file(bmpsuite_dir() + "/g/pal8rle.bmp");
    // Takes its bytes by value, so each case is cut from an intact copy of the original file.
    auto cut = [](std::vector<unsigned char> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The headers take 14 + 40 = 54 bytes. A 127-pixel row holds 381 bytes and is padded to 384,
    // or 128 * 3. Cutting 4 bytes from the end thus removes the 3 padding bytes and one byte of
    // the last pixel. The RLE end mark is the two bytes 0, 1.
    const Case cases[] = {
        {"rows: the headers and one bottom row", cut(rgb24, 54 + 128 * 3)},
        {"rows: the last pixel one byte short", cut(rgb24, rgb24.size() - 4)},
        {"rle: without its end-of-bitmap mark", cut(rle8, rle8.size() - 2)},
        {"rle: half the stream", cut(rle8, rle8.size() / 2 + 400)},
    };
    // Counted before the first load and compared after each one, so an object left behind by a
    // refused load shows up under the case that caused it.
    const panel::LiveObjects before = panel::live_objects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(load(write("short.bmp", c.bytes)), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(panel::live_objects(), before) << "the section made for it is gone";
    }
}

TEST_F(LoadFailure, RleStreamEndingEarlyWithItsMarkLoads) {
    // 4 x 2: two pixels of index 1 in the bottom row, then the end-of-bitmap mark.
    BmpBuilder b;
    b.compression = 1;
    b.palette = {0x000000, 0xFFFFFF};
    b.pixels = {2, 1, 0, 1};
    HBITMAP bitmap = load(write("early_end.bmp", b.bytes()));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    ASSERT_EQ(section.dsBm.bmWidthBytes, 4);
    const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
    // Rows are 4 bytes wide and stored bottom-up, so the first four bytes are the bottom row with
    // its run of two, and the last four are the untouched top row. The stride check above keeps
    // this read of 8 bytes within the two rows.
    EXPECT_EQ(std::vector<unsigned char>(bits, bits + 8),
              (std::vector<unsigned char>{1, 1, 0, 0, 0, 0, 0, 0}))
        << "the pixels the stream never reached are index 0";
    DeleteObject(bitmap);
}

} // namespace
} // namespace kivo::bmp::testing

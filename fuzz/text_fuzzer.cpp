// Feeds arbitrary byte strings through code page 932 and GDI text: the conversions to code
// points and to UTF-8 and back, then TextOutA and GetTextExtentPoint32A with a font of a
// random size, weight, style and face (the faces programs name, or random bytes), drawn at
// a random place on a small section. Texts hold any bytes: cut double-byte characters, lone
// trail bytes, unassigned pairs, NULs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/cp932.h"
#include "platform/gdi.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The faces programs ask for: "ＭＳ 明朝", "ＭＳ ゴシック" (code page 932), two Latin ones,
// and none.
const char* const faces[] = {
    "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9",
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
    "MS UI Gothic",
    "Arial Black",
    "",
};

// A UTF-8 text must decode to code points again; checks the converter's output.
bool is_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

void check_conversions(const std::string& text) {
    const std::u32string points = kivo::cp932::to_code_points(text);
    require(points.size() <= text.size());
    const std::string utf8 = kivo::cp932::to_utf8(text);
    require(is_utf8(utf8));
    // Back to code page 932: every character the code page has comes back as it was.
    const std::string back = kivo::cp932::from_utf8(utf8);
    require(kivo::cp932::to_code_points(back).size() == points.size());
}

void draw(FuzzedDataProvider& in, const std::string& text) {
    const int height = in.ConsumeIntegralInRange<int>(-200, 200);
    const int width = in.ConsumeIntegralInRange<int>(0, 100);
    const int weight = in.ConsumeIntegralInRange<int>(0, 1000);
    const DWORD italic = in.ConsumeBool();
    const DWORD underline = in.ConsumeBool();
    const DWORD strike_out = in.ConsumeBool();
    const DWORD charset = in.ConsumeBool() ? 128 : 0; // SHIFTJIS_CHARSET or ANSI
    const int x = in.ConsumeIntegralInRange<int>(-300, 300);
    const int y = in.ConsumeIntegralInRange<int>(-300, 300);
    std::string face =
        in.ConsumeBool()
            ? std::string(faces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(faces) - 1)])
            : in.ConsumeRandomLengthString(40);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 96;
    info.bmiHeader.biHeight = -48;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    require(target && dc);
    HGDIOBJ old_bitmap = SelectObject(dc, target);
    HFONT font = CreateFontA(height, width, 0, 0, weight, italic, underline, strike_out, charset, 0,
                             0, 0, 0, face.c_str());
    require(font != nullptr);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, in.ConsumeBool() ? TRANSPARENT : OPAQUE);
    SetTextColor(dc, in.ConsumeIntegral<COLORREF>() & 0xFFFFFF);

    const int count = static_cast<int>(text.size());
    SIZE extent{-1, -1};
    require(GetTextExtentPoint32A(dc, text.data(), count, &extent));
    require(extent.cx >= 0 && extent.cy >= 0);
    if (count == 0) require(extent.cx == 0);
    TextOutA(dc, x, y, text.data(), count);

    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    DeleteObject(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = in.ConsumeRandomLengthString(120);
    check_conversions(text);
    draw(in, text);
    return 0;
}

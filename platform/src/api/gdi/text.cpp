// Fonts and text: CreateFontA, TextOutA, GetTextExtentPoint32A, GetTextMetricsA and the
// context's text colors and background mode.
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/gdi/device_context.h"
#include "core/gdi/objects.h"
#include "core/gdi/pixel_hold.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "core/pixels/color.h"
#include "core/text/font_cache.h"
#include "core/text/text_painter.h"
#include "core/text/text_run.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace kivo;

namespace {

// A font object made by CreateFontA: the request, and the real font it came to, made once
// so that drawing with it costs no matching.
class TextFont final : public gdi::Font {
  public:
    // Both arguments are taken by value and moved in, so the base class keeps the request and this
    // class the realized font. A null realized font is stored as it is.
    TextFont(gdi::FontDescription description, std::shared_ptr<const text::Font> realized)
        : gdi::Font(std::move(description)), m_realized(std::move(realized)) {}
    const std::shared_ptr<const text::Font>& realized() const { return m_realized; }

  private:
    // Shared ownership lets selected_font() hand out a copy that keeps the font alive for the
    // whole of a text call.
    std::shared_ptr<const text::Font> m_realized;
};

// Carries over only what the matching is given: size, weight, italic, smoothing and face.
// Underline, strike-out, angles, charset and pitch stay behind in the GDI description. A width of
// -8 becomes 8, and INT_MIN, which has no positive counterpart in an int, becomes INT_MAX.
// make_font() and selected_font() both use this, so equal descriptions lead to equal requests.
text::FontDescription text_request(const gdi::FontDescription& d) {
    text::FontDescription request;
    request.height = d.height;
    // A negative width means the same as its magnitude; the font limits the size.
    request.width = d.width == INT_MIN ? INT_MAX : d.width < 0 ? -d.width : d.width;
    request.weight = d.weight;
    request.italic = d.italic;
    // Only NONANTIALIASED_QUALITY turns smoothing off; the default and the other quality values
    // are all antialiased.
    request.smoothing =
        d.quality == NONANTIALIASED_QUALITY ? text::Smoothing::crisp : text::Smoothing::antialiased;
    request.face_cp932 = d.face_name;
    return request;
}

// The real font of the context's selected font. Fonts from CreateFontA carry theirs; the
// stock fonts are matched here (the font cache makes that cheap after the first time).
std::shared_ptr<const text::Font> selected_font(const gdi::DeviceContext& dc) {
    const auto& font = dc.state().font.object;
    // Callers take a null result as failure and return FALSE.
    if (!font) return nullptr;
    // The cast succeeds only for fonts made by make_font(); for another gdi::Font it gives null
    // and the matching below is used.
    if (const auto* made = dynamic_cast<const TextFont*>(font.get())) return made->realized();
    return text::realize(text_request(font->description()));
}

HFONT make_font(gdi::FontDescription description) {
    // Must come before the add below, which moves the description away.
    auto realized = text::realize(text_request(description));
    // The realized font is not tested here: the handle is made either way, and a null one shows up
    // later, when selected_font() returns it and the text call fails.
    const std::uintptr_t handle = gdi::ObjectTable::instance().add(
        std::make_shared<TextFont>(std::move(description), std::move(realized)));
    return reinterpret_cast<HFONT>(handle);
}

// Null text is allowed only with a count of 0, and a negative count is refused. Callers rely on
// this before they cast the count to an unsigned length, where -1 would become a huge one.
bool valid_text(LPCSTR text, int count) {
    return count == 0 || (text && count > 0);
}

} // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    kernel::checkpoint();
    gdi::FontDescription d;
    d.height = height;
    d.width = width;
    d.escapement = escapement;
    d.orientation = orientation;
    d.weight = weight;
    d.italic = italic != 0;
    d.underline = underline != 0;
    d.strike_out = strike_out != 0;
    // The casts keep only the low byte of each argument: 0x180 would be stored as 0x80.
    d.charset = static_cast<std::uint8_t>(charset);
    d.out_precision = static_cast<std::uint8_t>(out_precision);
    d.clip_precision = static_cast<std::uint8_t>(clip_precision);
    d.quality = static_cast<std::uint8_t>(quality);
    d.pitch_and_family = static_cast<std::uint8_t>(pitch_and_family);
    // Reads at most LF_FACESIZE - 1 bytes, so the text needs no NUL within that length and the
    // stored name fits a LOGFONTA with its terminator. A null face leaves the name as it was
    // constructed.
    if (face) d.face_name.assign(face, strnlen(face, LF_FACESIZE - 1));
    return make_font(std::move(d));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    kernel::checkpoint();
    if (!font) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    gdi::FontDescription d;
    d.height = font->lfHeight;
    d.width = font->lfWidth;
    d.escapement = font->lfEscapement;
    d.orientation = font->lfOrientation;
    d.weight = font->lfWeight;
    d.italic = font->lfItalic != 0;
    d.underline = font->lfUnderline != 0;
    d.strike_out = font->lfStrikeOut != 0;
    // These fields are already single bytes in LOGFONTA, so the casts of CreateFontA are not
    // needed.
    d.charset = font->lfCharSet;
    d.out_precision = font->lfOutPrecision;
    d.clip_precision = font->lfClipPrecision;
    d.quality = font->lfQuality;
    d.pitch_and_family = font->lfPitchAndFamily;
    // The name fills the array when it is LF_FACESIZE bytes long with no NUL.
    d.face_name.assign(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    return make_font(std::move(d));
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    kernel::checkpoint();
    gdi::DcAccess dc(hdc);
    if (!dc) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!valid_text(text, count)) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto font = selected_font(*dc);
    if (!font) return FALSE;
    // Placed after the checks of handle, arguments and font, so drawing nothing still fails for a
    // bad context. From here on the text is known to be non-null.
    if (count == 0) return TRUE;

    const gdi::DcState& state = dc->state();
    // The background color is passed in either mode; the last field tells the painter whether to
    // use it.
    const text::TextPaint paint{rgb_from_colorref(state.text_color),
                                rgb_from_colorref(state.background_color),
                                state.background_mode == gdi::BackgroundMode::opaque};
    // The view covers exactly the given count of bytes, so the text needs no terminating NUL.
    const text::TextRun run(*font, std::string_view(text, static_cast<std::size_t>(count)));
    // The canvas below is a reference obtained from this hold, so the hold must outlive the
    // painting.
    gdi::PixelHold hold(*dc);
    const gdi::Canvas& canvas = hold.canvas();
    // Having no pixels to paint on is a success, not an error.
    if (canvas.is_empty()) return TRUE;
    // The position is converted from the context's coordinates to pixels, and the clip goes along
    // to the painter. What paint_text() returns is reported to the hold, so the two calls belong
    // together.
    hold.changed(
        text::paint_text(canvas.pixels, canvas.clip, canvas.to_pixels(Point{x, y}), run, paint));
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    kernel::checkpoint();
    gdi::DcAccess dc(hdc);
    if (!dc) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!valid_text(text, count) || !size) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto font = selected_font(*dc);
    if (!font) return FALSE;
    // There is no early return for a count of 0 as in TextOutA: the size is still taken from an
    // empty run. An empty literal stands in for null text there.
    const text::TextRun run(*font,
                            std::string_view(text ? text : "", static_cast<std::size_t>(count)));
    size->cx = run.width();
    size->cy = run.height();
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    kernel::checkpoint();
    gdi::DcAccess dc(hdc);
    if (!dc) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!metrics) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto font = selected_font(*dc);
    if (!font) return FALSE;
    const text::FontMetrics& m = font->metrics();
    // The object cannot be null here, because selected_font() returns a font only when one is
    // selected.
    const gdi::FontDescription& asked = dc->state().font.object->description();
    *metrics = {};
    // The sizes, the weight and the italic flag describe the realized font, so they can differ
    // from what the program asked for.
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internal_leading;
    metrics->tmExternalLeading = m.external_leading;
    metrics->tmAveCharWidth = m.average_char_width;
    metrics->tmMaxCharWidth = m.max_char_width;
    metrics->tmWeight = m.weight;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    // The character range, the default and the break character are the same for each font and are
    // not read from the face.
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = m.italic ? 1 : 0;
    // Underline and strike-out are taken from the request, since text_request() does not pass them
    // on to the realized font.
    metrics->tmUnderlined = asked.underline ? 1 : 0;
    metrics->tmStruckOut = asked.strike_out ? 1 : 0;
    // The low bit set means "not fixed pitch"; every face here is an outline face.
    const bool fixed = (asked.pitch_and_family & 0x03) == FIXED_PITCH;
    // Keeps the family in the high four bits and rebuilds the low ones. FIXED_PITCH with FF_MODERN
    // is 0x31 and gives 0x30 + 4 + 2 = 0x36; VARIABLE_PITCH with FF_MODERN, 0x32, gives 0x37. A
    // default pitch counts as not fixed.
    metrics->tmPitchAndFamily = static_cast<BYTE>((asked.pitch_and_family & 0xF0) | TMPF_TRUETYPE |
                                                  TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    // Reported whatever charset the font was created with.
    metrics->tmCharSet = SHIFTJIS_CHARSET;
    return TRUE;
}

namespace {

// The shared shape of the color and mode setters and getters: the context's state field,
// or `failure` (with ERROR_INVALID_HANDLE) for a handle that is no context.
template <typename Value, typename Access> Value with_state(HDC hdc, Value failure, Access access) {
    kernel::checkpoint();
    gdi::DcAccess dc(hdc);
    if (!dc) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return failure;
    }
    // The state is passed by reference while the context is still open, so a setter's change lands
    // in the context itself. The result is returned by value and does not depend on the context
    // afterwards.
    return access(dc->state());
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
    // std::exchange stores the new color and returns the old one, which is what the caller gets
    // back. The color is stored without a check.
    return with_state(dc, CLR_INVALID,
                      [&](gdi::DcState& s) { return std::exchange(s.text_color, color); });
}

COLORREF GetTextColor(HDC dc) {
    return with_state(dc, CLR_INVALID, [](gdi::DcState& s) { return s.text_color; });
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    // TextOutA hands this color to the painter, together with the flag that says whether the
    // background is opaque.
    return with_state(dc, CLR_INVALID,
                      [&](gdi::DcState& s) { return std::exchange(s.background_color, color); });
}

COLORREF GetBkColor(HDC dc) {
    return with_state(dc, CLR_INVALID, [](gdi::DcState& s) { return s.background_color; });
}

// Does not use with_state() because the mode must be checked between opening the context and
// changing it. With both a bad handle and a bad mode, the handle's error is the one reported.
int SetBkMode(HDC hdc, int mode) {
    kernel::checkpoint();
    gdi::DcAccess dc(hdc);
    if (!dc) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Only these two values may reach the cast to BackgroundMode below.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto previous =
        std::exchange(dc->state().background_mode, static_cast<gdi::BackgroundMode>(mode));
    return static_cast<int>(previous);
}

int GetBkMode(HDC dc) {
    // The plain cast requires the values of BackgroundMode to equal TRANSPARENT and OPAQUE;
    // SetBkMode relies on the same match in both directions. A result of 0 means failure.
    return with_state(dc, 0, [](gdi::DcState& s) { return static_cast<int>(s.background_mode); });
}

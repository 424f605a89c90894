/*
 * Draws rectangles, edges and texts into a caller's pixels within one clip, and keeps a box around
 * what was drawn. Outlines and edges are made of fills, and a label is a text with a one-pixel
 * fill under its mnemonic, so all drawing ends in fill or text, which report to touched. A painter
 * can make its calls in sequence and read the area to refresh at the end.
 */
#include "core/wm/look/look_canvas.h"

#include <algorithm>

#include "core/base/cp932.h"
#include "core/gdi/painter.h"
#include "core/text/text_painter.h"
#include "core/text/text_run.h"
#include "core/wm/look/system_colors.h"
#include "core/wm/look/ui_fonts.h"

namespace kivo::wm::look {

LookCanvas::LookCanvas(const PixelView& pixels, Rect clip) {
    m_canvas.pixels = pixels;
    // Cutting the clip to the picture once here lets the later drawing rely on it to stay inside
    // the pixels.
    m_canvas.clip = clip.intersected({0, 0, pixels.width, pixels.height});
}

void LookCanvas::touched(Rect rect) {
    rect = rect.intersected(m_canvas.clip);
    if (rect.is_empty()) return;
    // The first rectangle replaces the empty box instead of being joined to it, as the empty box's
    // corners would otherwise stretch the result. Later ones widen it, so two small fills far
    // apart mark everything between them.
    if (m_dirty.is_empty()) {
        m_dirty = rect;
        return;
    }
    m_dirty = Rect::from_edges(
        std::min(m_dirty.left(), rect.left()), std::min(m_dirty.top(), rect.top()),
        std::max(m_dirty.right(), rect.right()), std::max(m_dirty.bottom(), rect.bottom()));
}

void LookCanvas::fill(Rect rect, std::uint32_t color) {
    if (rect.is_empty() || m_canvas.is_empty()) return;
    gdi::Painter painter(m_canvas, gdi::encode_color(m_canvas, color));
    painter.fill(rect.left(), rect.top(), rect.right(), rect.bottom());
    touched(painter.dirty());
}

void LookCanvas::outline(Rect r, std::uint32_t color) {
    fill({r.x, r.y, r.width, 1}, color);
    fill({r.x, r.bottom() - 1, r.width, 1}, color);
    fill({r.x, r.y, 1, r.height}, color);
    fill({r.right() - 1, r.y, 1, r.height}, color);
}

namespace {
// One ring of an edge: the top and left sides in one color, bottom and right in another.
void ring(LookCanvas& canvas, Rect r, std::uint32_t top_left, std::uint32_t bottom_right) {
    if (r.is_empty()) return;
    // The first colour stops one pixel short on both sides, which leaves the top-right and
    // bottom-left corners to the second. In a 10 by 10 ring it covers columns 0 to 8 of the top
    // row.
    canvas.fill({r.x, r.y, r.width - 1, 1}, top_left);
    canvas.fill({r.x, r.y, 1, r.height - 1}, top_left);
    canvas.fill({r.x, r.bottom() - 1, r.width, 1}, bottom_right);
    canvas.fill({r.right() - 1, r.y, 1, r.height}, bottom_right);
}
Rect inset(Rect r, int by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}
} // namespace

void LookCanvas::edge(Rect r, Edge kind) {
    switch (kind) {
    case Edge::raised:
        ring(*this, r, colors::light, colors::dark_shadow);
        ring(*this, inset(r, 1), colors::highlight, colors::shadow);
        break;
    case Edge::sunken:
        ring(*this, r, colors::shadow, colors::highlight);
        ring(*this, inset(r, 1), colors::dark_shadow, colors::light);
        break;
    case Edge::raised_thin:
        ring(*this, r, colors::highlight, colors::shadow);
        break;
    case Edge::sunken_thin:
        ring(*this, r, colors::shadow, colors::highlight);
        break;
    }
}

void LookCanvas::text(const text::Font* font, std::string_view bytes, Point at,
                      std::uint32_t color) {
    if (!font || bytes.empty() || m_canvas.is_empty()) return;
    text::TextRun run(*font, bytes);
    text::TextPaint paint;
    paint.text = rgb_from_colorref(color);
    paint.opaque = false;
    touched(text::paint_text(m_canvas.pixels, m_canvas.clip, at, run, paint));
}

void LookCanvas::label(const text::Font* font, const Label& label, Point at, std::uint32_t color) {
    text(font, label.shown, at, color);
    // A label without a mnemonic, such as a shortcut made into a label by the popup painter, ends
    // here. The offset is checked because the text is cut at it below.
    if (!font || !label.underline || *label.underline >= label.shown.size()) return;
    const std::string_view shown = label.shown;
    // The line's place is measured, not counted: for "E&xit" it starts after the width of "E" and
    // is as wide as "x".
    const int before = text_width(font, shown.substr(0, *label.underline));
    const std::size_t length =
        *label.underline + 1 < shown.size() &&
                cp932::is_lead_byte(static_cast<std::uint8_t>(shown[*label.underline]))
            ? 2
            : 1;
    const int width = text_width(font, shown.substr(*label.underline, length));
    // Leaves one free row between the font's ascent and the underline.
    const int y = at.y + font->metrics().ascent + 1;
    fill({at.x + before, y, width, 1}, color);
}

void LookCanvas::disabled_label(const text::Font* font, const Label& shown, Point at) {
    // The highlight copy has to come first, so that the grey text covers it where the two overlap.
    label(font, shown, {at.x + 1, at.y + 1}, colors::highlight);
    label(font, shown, at, colors::gray_text);
}

} // namespace kivo::wm::look

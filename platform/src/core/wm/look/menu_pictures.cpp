/*
 * Turns menu items into placed rectangles and paints them, in two separate steps. The layout
 * functions parse the labels and fix the rectangles; the painters and item_at then work from those
 * same rectangles, so a point finds the item drawn under it. A selection is an index into the
 * placed list and has meaning only for that list. Menu-bar rectangles lie where the bar lies in
 * the picture, while a popup's count from its own corner.
 */
#include "core/wm/look/menu_pictures.h"

#include <algorithm>

#include "core/wm/look/system_colors.h"
#include "core/wm/look/ui_fonts.h"

namespace kivo::wm::look {
namespace {

constexpr int bar_margin = 6;   // each side of a menu-bar item's text
constexpr int popup_border = 3; // raised edge and one pixel of face
constexpr int row_height = 17;  // at least; taller fonts make taller rows
constexpr int separator_height = 9;
constexpr int check_gutter = 17; // left of the text: room for a check mark
constexpr int arrow_gutter = 17; // right of the text: room for a sub-menu arrow
constexpr int shortcut_gap = 17; // between the text and its shortcut

int font_height() {
    return text_height(menu_font().get());
}

} // namespace

bool PlacedItem::available() const {
    return !separator() && !(item.flags & (menu_flags::grayed | menu_flags::disabled));
}

std::vector<MenuItem> menu_items(std::uintptr_t menu) {
    std::vector<MenuItem> items;
    // A menu that gives no count yields an empty list. An item that cannot be read is left out, so
    // later indexes in the result can be lower than the positions in the menu.
    const int count = item_count(menu).value_or(0);
    for (int i = 0; i < count; ++i)
        if (auto it = item(menu, static_cast<std::uint32_t>(i), true)) items.push_back(*it);
    return items;
}

std::vector<PlacedItem> lay_out_menu_bar(Rect bar, const std::vector<MenuItem>& items) {
    std::vector<PlacedItem> placed;
    const text::Font* font = menu_font().get();
    int x = bar.x;
    for (const MenuItem& it : items) {
        PlacedItem p;
        p.item = it;
        p.label = parse_label(it.text);
        // Items stand side by side with no gap: a text 30 pixels wide takes 30 + 2 * 6 = 42, and
        // the next item starts there. A separator is just 6 blank pixels. The bar's right end is
        // not checked here; the painter cuts what passes it.
        const int width = (it.flags & menu_flags::separator)
                              ? bar_margin
                              : text_width(font, p.label.shown) + 2 * bar_margin;
        p.rect = Rect{x, bar.y, width, bar.height};
        x += width;
        placed.push_back(std::move(p));
    }
    return placed;
}

void paint_menu_bar(LookCanvas& canvas, Rect bar, const std::vector<PlacedItem>& items,
                    std::optional<std::size_t> selected, BarHighlight highlight) {
    canvas.fill(bar, colors::face);
    const text::Font* font = menu_font().get();
    const int text_top = (bar.height - font_height()) / 2;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PlacedItem& p = items[i];
        if (p.separator()) continue;
        // An item reaching past the bar's end is cut there, as the bar has one row.
        Rect shown = p.rect.intersected(bar);
        if (shown.is_empty()) continue;
        const bool is_selected = selected && *selected == i;
        // An open item's text moves one pixel right and down to go with its sunken edge, so it
        // looks pressed; a hot item gets an edge but its text stays.
        const int pushed = is_selected && highlight == BarHighlight::open ? 1 : 0;
        Point at{p.rect.x + bar_margin + pushed, p.rect.y + text_top + pushed};
        if (p.available())
            canvas.label(font, p.label, at, colors::text);
        else
            canvas.disabled_label(font, p.label, at);
        if (is_selected && highlight == BarHighlight::open) canvas.edge(shown, Edge::sunken_thin);
        if (is_selected && highlight == BarHighlight::hot) canvas.edge(shown, Edge::raised_thin);
    }
}

PopupLayout lay_out_popup(const std::vector<MenuItem>& items) {
    PopupLayout layout;
    const text::Font* font = menu_font().get();
    // A font 12 pixels high gives rows of 17, one 16 high gives rows of 21.
    const int height = std::max(row_height, font_height() + 5);
    int text_max = 0, shortcut_max = 0;
    int y = popup_border;
    for (const MenuItem& it : items) {
        PlacedItem p;
        p.item = it;
        p.label = parse_label(it.text);
        const int h = p.separator() ? separator_height : height;
        // The width stays 0 until all texts are measured; every row then gets the same one, so a
        // selection bar spans the popup.
        p.rect = Rect{popup_border, y, 0, h};
        y += h;
        if (!p.separator()) {
            text_max = std::max(text_max, text_width(font, p.label.shown));
            shortcut_max = std::max(shortcut_max, text_width(font, p.label.shortcut));
        }
        layout.rows.push_back(std::move(p));
    }
    // With a widest text of 60 and a widest shortcut of 40, this is 17 + 60 + 17 = 94, then 17 +
    // 40 more, so 151, and the popup is 157 wide. The shortcut column and its gap take room only
    // when some item has a shortcut.
    int inner = check_gutter + text_max + arrow_gutter;
    if (shortcut_max > 0) inner += shortcut_gap + shortcut_max;
    for (PlacedItem& p : layout.rows)
        p.rect.width = inner;
    layout.size = {inner + 2 * popup_border, y + popup_border};
    return layout;
}

namespace {
// A small black triangle pointing right: the mark of an item that opens a sub-menu.
void arrow(LookCanvas& canvas, Rect row, std::uint32_t color) {
    // Four columns of 7, 5, 3 and 1 pixels, each centred on `mid`, make the triangle. They start
    // 10 pixels from the row's right edge, near the middle of the 17-pixel gutter.
    const int x = row.right() - arrow_gutter / 2 - 2;
    const int mid = row.y + row.height / 2;
    for (int i = 0; i < 4; ++i)
        canvas.fill({x + i, mid - 3 + i, 1, 7 - 2 * i}, color);
}
} // namespace

void paint_popup(LookCanvas& canvas, const PopupLayout& layout,
                 std::optional<std::size_t> selected) {
    const Rect box{0, 0, layout.size.width, layout.size.height};
    canvas.fill(box, colors::face);
    canvas.edge(box, Edge::raised);
    const text::Font* font = menu_font().get();
    // Repeats the row height of lay_out_popup to centre the text, so the two formulas must change
    // together. A font 12 pixels high starts (17 - 12) / 2 = 2 pixels down.
    const int text_top = (std::max(row_height, font_height() + 5) - font_height()) / 2;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const PlacedItem& p = layout.rows[i];
        const Rect& r = p.rect;
        if (p.separator()) {
            // A dark line with a light one under it looks like a groove. In a 9-pixel row they are
            // rows 3 and 4.
            const int y = r.y + r.height / 2 - 1;
            canvas.fill({r.x + 1, y, r.width - 2, 1}, colors::shadow);
            canvas.fill({r.x + 1, y + 1, r.width - 2, 1}, colors::highlight);
            continue;
        }
        const bool is_selected = selected && *selected == i;
        if (is_selected) canvas.fill(r, colors::selection);
        const Point at{r.x + check_gutter, r.y + text_top};
        Label shortcut;
        // Filled in by hand rather than parsed, so an '&' in a shortcut is drawn as it is and
        // nothing is underlined.
        shortcut.shown = p.label.shortcut;
        // Shortcuts end at one common right edge, just before the arrow gutter. An item without
        // one has an empty text here, for which nothing is drawn.
        const Point shortcut_at{r.right() - arrow_gutter - text_width(font, shortcut.shown), at.y};
        if (p.available()) {
            const std::uint32_t ink = is_selected ? colors::selection_text : colors::text;
            canvas.label(font, p.label, at, ink);
            canvas.label(font, shortcut, shortcut_at, ink);
            if (p.item.submenu) arrow(canvas, r, ink);
        } else if (is_selected) {
            // On the selection colour an embossed text would not show: plain grey.
            canvas.label(font, p.label, at, colors::gray_text);
            canvas.label(font, shortcut, shortcut_at, colors::gray_text);
        } else {
            canvas.disabled_label(font, p.label, at);
            canvas.disabled_label(font, shortcut, shortcut_at);
        }
        if (p.item.flags & menu_flags::checked) {
            const std::uint32_t ink = is_selected ? colors::selection_text : colors::text;
            // The mark is seven columns of three pixels: three step down to the right, then four
            // step up. It spans 4 to 10 pixels from the row's left, inside the 17-pixel check
            // gutter.
            const int x = r.x + 4, y = r.y + r.height / 2;
            for (int k = 0; k < 3; ++k)
                canvas.fill({x + k, y - 1 + k, 1, 3}, ink);
            for (int k = 0; k < 4; ++k)
                canvas.fill({x + 3 + k, y + 1 - k, 1, 3}, ink);
        }
    }
}

// Returns separators and unavailable items too, so a caller that wants to act on the item has to
// ask available() itself. The point must be in the same coordinates as the rectangles.
std::optional<std::size_t> item_at(const std::vector<PlacedItem>& items, Point point) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].rect.contains(point)) return i;
    return std::nullopt;
}

} // namespace kivo::wm::look

// The menu bar in use: a modal loop on the window's thread that highlights the bar's
// items, opens their drop-downs as windows of their own, follows the mouse and the keys,
// and posts WM_COMMAND for the item chosen. Grey and disabled items can be highlighted
// but never chosen. The loop keeps dispatching every message that is not the menu's own
// input, so the window and the thread's other windows go on being served.
#include <algorithm>
#include <mutex>

#include "api/window_api.h"
#include "api/window_look.h"
#include "core/backend.h"
#include "core/wm/look/look_canvas.h"
#include "core/wm/look/menu_pictures.h"
#include "core/wm/look/non_client.h"
#include "core/wm/look/window_looks.h"
#include "core/wm/window_image.h"

using namespace kivo;
using api::value_of;
using wm::look::BarHighlight;
using wm::look::PlacedItem;

namespace {

// The class of drop-down windows, under the name the real system gives it.
constexpr const char* drop_down_class = "#32768";

// The once flag lets every drop-down call this before it is created while the class is registered
// a single time, even when menus open on several threads.
void register_drop_down_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.lpszClassName = drop_down_class;
        RegisterClassExA(&window_class);
    });
}

// Marks the messages the menu keeps for itself: the client mouse, keyboard and non-client mouse
// ranges, both ends included. handle swallows all of these, even those it does nothing with, and
// declines others such as WM_PAINT.
bool is_input(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
           (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}

// Holds the state of one use of the menu bar. run sets up the capture and the loop, handle sends
// each input message to a mouse or key method, and those move the state through select for the bar
// and select_row for the drop-down. Nothing ends the loop directly: the methods set m_finished, or
// the capture is lost, and run then cleans up and posts the command. Check usable before calling
// run.
class MenuTracker {
  public:
    MenuTracker(HWND window, bool keyboard) : m_window(window), m_keyboard(keyboard) {
        m_menu = GetMenu(window);
        // The bar's items are placed once, in screen coordinates, which is why the tests on them
        // take a message's screen point m.pt as it is.
        m_bar = wm::look::menu_bar_items_on_screen(value_of(window));
    }
    // Closing again after run is harmless, because close_drop_down clears the handle it destroys.
    ~MenuTracker() { close_drop_down(); }

    bool usable() const { return m_menu && !m_bar.empty(); }

    // Runs the loop from the bar item `first` (opened at once when `open`).
    void run(std::size_t first, bool open, bool select_first_row) {
        SendMessageA(m_window, WM_ENTERMENULOOP, FALSE, 0);
        SendMessageA(m_window, WM_INITMENU, reinterpret_cast<WPARAM>(m_menu), 0);
        // The capture brings mouse input to the window even when the pointer is outside it. It
        // also serves as the sign that the menu is in use: the loop stops once another window
        // holds it.
        SetCapture(m_window);
        select(first, open, select_first_row);
        api::run_modal_loop([this] { return m_finished || GetCapture() != m_window; },
                            [this](const MSG& m) { return handle(m); });
        // Released only if still held, so a window that has taken the capture over keeps it.
        if (GetCapture() == m_window) ReleaseCapture();
        close_drop_down();
        wm::look::set_bar_highlight(value_of(m_window), std::nullopt, BarHighlight::none);
        wm::look::paint_non_client(value_of(m_window));
        // Flags of 0xFFFF with a null menu are how WM_MENUSELECT says that the menu has closed.
        SendMessageA(m_window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(m_window, WM_EXITMENULOOP, FALSE, 0);
        // Posted rather than sent, and after WM_EXITMENULOOP, so the program meets the command in
        // its queue once the menu is gone.
        if (m_chosen) PostMessageA(m_window, WM_COMMAND, MAKEWPARAM(*m_chosen, 0), 0);
    }

    std::optional<std::size_t> bar_item_with_mnemonic(char key) const {
        for (std::size_t i = 0; i < m_bar.size(); ++i)
            if (!m_bar[i].separator() && m_bar[i].label.mnemonic == wm::look::mnemonic_key(key)) return i;
        return std::nullopt;
    }

  private:
    // ---- State changes -------------------------------------------------------------
    void select(std::size_t item, bool open, bool select_first_row) {
        // The old drop-down goes before m_selected changes, so its row and submenu cannot be mixed
        // up with the new item's.
        close_drop_down();
        m_selected = item;
        wm::look::set_bar_highlight(value_of(m_window), item, open ? BarHighlight::open : BarHighlight::hot);
        wm::look::paint_non_client(value_of(m_window));
        const PlacedItem& placed = m_bar[item];
        // The low word is the item's position on the bar, unlike select_row, which reports the
        // row's command id.
        SendMessageA(m_window, WM_MENUSELECT,
                     MAKEWPARAM(static_cast<WORD>(item), static_cast<WORD>((placed.item.flags & 0xFFFF) | MF_HILITE)),
                     reinterpret_cast<LPARAM>(m_menu));
        if (open && placed.item.submenu) open_drop_down(select_first_row);
    }

    // Needs m_selected to name a bar item that has a submenu; select sees to both.
    void open_drop_down(bool select_first_row) {
        const PlacedItem& placed = m_bar[*m_selected];
        SendMessageA(m_window, WM_INITMENUPOPUP, static_cast<WPARAM>(placed.item.submenu),
                     MAKELPARAM(static_cast<WORD>(*m_selected), FALSE));
        // The rows are laid out after WM_INITMENUPOPUP has been handled, so changes the program
        // makes to the submenu there are shown.
        m_rows = wm::look::lay_out_popup(wm::look::menu_items(placed.item.submenu));
        m_submenu = placed.item.submenu;
        wm::look::set_drop_down_menu(value_of(m_window), m_submenu);
        const Size size = m_rows.size;
        const int desktop_width = GetSystemMetrics(SM_CXSCREEN);
        const int desktop_height = GetSystemMetrics(SM_CYSCREEN);
        // Shifts the drop-down left when it would pass the right edge: at x 700, 200 wide on a
        // desktop of 800, it lands at 600. The outer max keeps the left edge visible when it is
        // wider than the desktop.
        int x = std::max(0, std::min(placed.rect.x, desktop_width - size.width));
        int y = placed.rect.bottom();
        // Without room below, it opens above the bar item: with the item from 560 to 580, a height
        // of 120 and a desktop of 600, the bottom would be 700, so y becomes 440.
        if (y + size.height > desktop_height) y = std::max(0, placed.rect.y - size.height);
        m_origin = {x, y};
        register_drop_down_class();
        m_drop_down = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, drop_down_class, "", WS_POPUP,
                                      x, y, size.width, size.height, m_window, nullptr, nullptr, nullptr);
        m_row.reset();
        // Starting from no row and stepping forward finds the first row that is not a separator.
        if (select_first_row) m_row = next_row(std::nullopt, +1);
        // Painted before it is shown, so that it appears with its rows already drawn.
        paint_drop_down();
        // Shown without activation, so the menu's window stays the active one.
        if (m_drop_down) ShowWindow(m_drop_down, SW_SHOWNOACTIVATE);
        wm::look::set_bar_highlight(value_of(m_window), m_selected, BarHighlight::open);
        wm::look::paint_non_client(value_of(m_window));
    }

    // Can be called with nothing open. m_rows and m_origin keep their old values, so hit tests
    // must look at m_drop_down before they use them.
    void close_drop_down() {
        if (m_drop_down) DestroyWindow(m_drop_down);
        m_drop_down = nullptr;
        m_row.reset();
        m_submenu = 0;
        wm::look::set_drop_down_menu(value_of(m_window), 0);
    }

    // Draws straight into the window's image instead of going through WM_PAINT, then reports just
    // the area that changed to the backend.
    void paint_drop_down() {
        if (!m_drop_down) return;
        auto record = wm::snapshot(value_of(m_drop_down));
        if (!record || !record->image) return;
        auto buffer = record->image->buffer();
        wm::look::LookCanvas canvas(buffer->view, {0, 0, buffer->view.width, buffer->view.height});
        wm::look::paint_popup(canvas, m_rows, m_row);
        if (!canvas.dirty().is_empty())
            backend().window_image_changed(value_of(m_drop_down), buffer->view, canvas.dirty());
    }

    // The early return keeps mouse moves within one row from repainting and sending WM_MENUSELECT
    // again. Clearing the row repaints but sends no message.
    void select_row(std::optional<std::size_t> row) {
        if (row == m_row) return;
        m_row = row;
        paint_drop_down();
        if (row)
            SendMessageA(m_window, WM_MENUSELECT,
                         MAKEWPARAM(static_cast<WORD>(m_rows.rows[*row].item.id),
                                    static_cast<WORD>((m_rows.rows[*row].item.flags & 0xFFFF) | MF_HILITE)),
                         static_cast<LPARAM>(m_submenu));
    }

    // Only records the choice; run posts it after the loop. An unavailable row or one with a
    // submenu leaves the menu open.
    void choose(std::size_t row) {
        const PlacedItem& placed = m_rows.rows[row];
        if (!placed.available() || placed.item.submenu) return;
        m_chosen = placed.item.id;
        m_finished = true;
    }

    // ---- Geometry -----------------------------------------------------------------
    std::optional<std::size_t> bar_item_at(POINT p) const {
        auto found = wm::look::item_at(m_bar, {p.x, p.y});
        if (found && m_bar[*found].separator()) return std::nullopt;
        return found;
    }
    std::optional<std::size_t> row_at(POINT p) const {
        if (!m_drop_down) return std::nullopt;
        // Rows are placed relative to the drop-down's corner, so the screen point is shifted
        // first: with the origin at (100, 40), the point (110, 65) is tested as (10, 25).
        auto found = wm::look::item_at(m_rows.rows, {p.x - m_origin.x, p.y - m_origin.y});
        if (found && m_rows.rows[*found].separator()) return std::nullopt;
        return found;
    }
    bool in_drop_down(POINT p) const {
        return m_drop_down && Rect{m_origin.x, m_origin.y, m_rows.size.width, m_rows.size.height}.contains({p.x, p.y});
    }

    // Steps round the rows, wrapping at both ends and skipping separators; grey rows do count.
    // With 3 rows and no start, +1 begins at -1 and reaches 0, while -1 begins at 3 and reaches 2.
    // The limit on tries ends the search when every row is a separator.
    std::optional<std::size_t> next_row(std::optional<std::size_t> from, int step) const {
        const auto count = static_cast<int>(m_rows.rows.size());
        if (count == 0) return std::nullopt;
        int at = from ? static_cast<int>(*from) : (step > 0 ? -1 : count);
        for (int tries = 0; tries < count; ++tries) {
            at = (at + step + count) % count;
            if (!m_rows.rows[static_cast<std::size_t>(at)].separator()) return static_cast<std::size_t>(at);
        }
        return std::nullopt;
    }

    // Needs m_selected and a bar that is not empty. On a bar of 3, going right from item 2 gives
    // (2 + 1 + 3) % 3 = 0. If no other item qualifies, it comes back to the one it started from.
    std::size_t next_bar_item(int step) const {
        const auto count = static_cast<int>(m_bar.size());
        int at = static_cast<int>(*m_selected);
        for (int tries = 0; tries < count; ++tries) {
            at = (at + step + count) % count;
            if (!m_bar[static_cast<std::size_t>(at)].separator()) break;
        }
        return static_cast<std::size_t>(at);
    }

    // ---- Input ----------------------------------------------------------------------
    bool handle(const MSG& m) {
        if (!is_input(m.message)) return false;
        switch (m.message) {
        case WM_MOUSEMOVE: mouse_move(m.pt); break;
        case WM_LBUTTONDOWN: mouse_down(m.pt); break;
        case WM_LBUTTONUP: mouse_up(m.pt); break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // These buttons never choose anything; pressed away from the bar's items and the
            // drop-down, they close the menu.
            if (!bar_item_at(m.pt) && !in_drop_down(m.pt)) m_finished = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: key_down(static_cast<int>(m.wParam)); break;
        default: break; // key releases and characters belong to the menu while it is open
        }
        return true;
    }

    // While m_keyboard is set, a pointer outside the drop-down leaves the highlighted row alone.
    // Moving into the drop-down hands control to the mouse, and from then on leaving it clears the
    // row.
    void mouse_move(POINT p) {
        if (auto item = bar_item_at(p)) {
            // Once a drop-down is open, moving along the bar switches drop-downs.
            if (item != m_selected) select(*item, m_drop_down != nullptr || !m_keyboard, false);
            return;
        }
        if (in_drop_down(p)) {
            m_keyboard = false;
            select_row(row_at(p));
        } else if (m_drop_down && !m_keyboard) {
            select_row(std::nullopt);
        }
    }

    void mouse_down(POINT p) {
        if (auto item = bar_item_at(p)) {
            if (item == m_selected && m_drop_down) {
                m_finished = true; // a click on the open item's title closes the menu
                return;
            }
            m_keyboard = false;
            select(*item, true, false);
            return;
        }
        // A press inside the drop-down does nothing yet, as the row is chosen on release.
        if (!in_drop_down(p)) m_finished = true;
    }

    // Acting on release lets one gesture press a title, drag down and let go on a row. A release
    // anywhere else leaves the menu as it is.
    void mouse_up(POINT p) {
        if (auto row = row_at(p)) {
            select_row(row);
            choose(*row);
        }
    }

    void key_down(int key) {
        switch (key) {
        case VK_ESCAPE:
            // Escape backs out one level at a time: first the drop-down closes with its title
            // still highlighted, and a second press leaves the menu.
            if (m_drop_down) {
                close_drop_down();
                m_keyboard = true;
                wm::look::set_bar_highlight(value_of(m_window), m_selected, BarHighlight::hot);
                wm::look::paint_non_client(value_of(m_window));
            } else {
                m_finished = true;
            }
            return;
        case VK_MENU:
        case VK_F10: m_finished = true; return;
        case VK_LEFT:
        case VK_RIGHT: {
            // Read before select closes the drop-down, so the neighbour opens only if the current
            // item was open.
            const bool reopen = m_drop_down != nullptr;
            select(next_bar_item(key == VK_LEFT ? -1 : +1), reopen, reopen);
            return;
        }
        case VK_DOWN:
        case VK_UP:
            if (!m_drop_down) {
                // Opened without a first row so that the next line can pick the end that fits the
                // key: Down takes the first row, Up the last.
                select(*m_selected, true, false);
                select_row(next_row(std::nullopt, key == VK_DOWN ? +1 : -1));
            } else {
                select_row(next_row(m_row, key == VK_DOWN ? +1 : -1));
            }
            return;
        case VK_RETURN:
            if (!m_drop_down) select(*m_selected, true, true);
            else if (m_row) choose(*m_row);
            return;
        default: break;
        }
        // Virtual key codes for letters and digits equal their upper-case ASCII characters, so key
        // can be used as the mnemonic directly.
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (!letter) return;
        const char mnemonic = static_cast<char>(key);
        if (!m_drop_down) {
            if (auto item = bar_item_with_mnemonic(mnemonic)) select(*item, true, true);
            return;
        }
        // The first row with the mnemonic wins. If it is grey it is highlighted but not chosen,
        // and later rows with the same letter are not tried.
        for (std::size_t i = 0; i < m_rows.rows.size(); ++i) {
            if (m_rows.rows[i].label.mnemonic != mnemonic) continue;
            select_row(i);
            choose(i);
            return;
        }
    }

    HWND m_window;
    bool m_keyboard;
    HMENU m_menu = nullptr;
    std::vector<PlacedItem> m_bar;
    // run selects an item before the loop starts, so the input methods can dereference this
    // without a test.
    std::optional<std::size_t> m_selected;
    HWND m_drop_down = nullptr;
    std::uintptr_t m_submenu = 0;
    wm::look::PopupLayout m_rows;
    Point m_origin;
    std::optional<std::size_t> m_row;
    bool m_finished = false;
    // Stays empty when the menu is dismissed without a choice, and then no WM_COMMAND is posted.
    std::optional<UINT> m_chosen;
};

} // namespace

namespace kivo::api {

void track_menu_by_mouse(HWND window, POINT screen) {
    MenuTracker tracker(window, false);
    if (!tracker.usable()) return;
    auto items = wm::look::menu_bar_items_on_screen(value_of(window));
    auto item = wm::look::item_at(items, {screen.x, screen.y});
    // A press on the bar beside its items, or on a separator, starts no menu and sends no menu
    // messages.
    if (!item || items[*item].separator()) return;
    tracker.run(*item, true, false);
}

// A key of 0 highlights the first bar item without opening it. Any other key opens the item with
// that mnemonic at its first row, or does nothing if no item has it.
void track_menu_by_keyboard(HWND window, char key) {
    MenuTracker tracker(window, true);
    if (!tracker.usable()) return;
    if (key == 0) {
        tracker.run(0, false, false);
        return;
    }
    if (auto item = tracker.bar_item_with_mnemonic(key)) tracker.run(*item, true, true);
}

} // namespace kivo::api

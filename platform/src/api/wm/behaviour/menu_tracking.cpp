// The menu bar in use: a modal loop on the window's thread that highlights the bar's
// items, opens their drop-downs (and the sub-menus of their rows, beside them) as windows
// of their own, follows the mouse and the keys, and posts WM_COMMAND for the item chosen. Grey and
// disabled items can be highlighted but never chosen. The loop keeps dispatching every message that
// is not the menu's own input, so the window and the thread's other windows go on being served.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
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

bool is_input(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
           (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}

class MenuTracker;

// The menus in use, on any thread, so that a modal window opened anywhere can end them.
struct RunningMenus {
    std::mutex mutex;
    std::vector<MenuTracker*> trackers;
};

RunningMenus& running_menus() {
    static RunningMenus* const instance = new RunningMenus;
    return *instance;
}

class MenuTracker {
  public:
    MenuTracker(HWND window, bool keyboard) : m_window(window), m_keyboard(keyboard) {
        m_menu = GetMenu(window);
        m_bar = wm::look::menu_bar_items_on_screen(value_of(window));
    }
    ~MenuTracker() { close_levels(0); }

    bool usable() const { return m_menu && !m_bar.empty(); }

    // Runs the loop from the bar item `first` (opened at once when `open`).
    void run(std::size_t first, bool open, bool select_first_row) {
        SendMessageA(m_window, WM_ENTERMENULOOP, FALSE, 0);
        SendMessageA(m_window, WM_INITMENU, reinterpret_cast<WPARAM>(m_menu), 0);
        SetCapture(m_window);
        {
            std::lock_guard lock(running_menus().mutex);
            running_menus().trackers.push_back(this);
        }
        select(first, open, select_first_row);
        api::run_modal_loop(
            [this] { return m_finished || m_cancelled || GetCapture() != m_window; },
            [this](const MSG& m) { return handle(m); });
        {
            std::lock_guard lock(running_menus().mutex);
            std::erase(running_menus().trackers, this);
        }
        end_tracking();
        SendMessageA(m_window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(m_window, WM_EXITMENULOOP, FALSE, 0);
        if (m_chosen && !m_cancelled)
            PostMessageA(m_window, WM_COMMAND, MAKEWPARAM(*m_chosen, 0), 0);
    }

    // Ends the menu from anywhere: on its own thread at once, drop-downs closed and the
    // mouse let go, since a modal window opened there runs inside this menu's loop; on
    // another thread at the loop's next look.
    void cancel() {
        m_cancelled = true;
        if (m_thread == kernel::current_thread_id()) end_tracking();
    }

    kernel::ThreadId thread() const { return m_thread; }

    std::optional<std::size_t> bar_item_with_mnemonic(char key) const {
        for (std::size_t i = 0; i < m_bar.size(); ++i)
            if (!m_bar[i].separator() && m_bar[i].label.mnemonic == wm::look::mnemonic_key(key))
                return i;
        return std::nullopt;
    }

  private:
    void end_tracking() {
        if (GetCapture() == m_window) ReleaseCapture();
        close_levels(0);
        wm::look::set_bar_highlight(value_of(m_window), std::nullopt, BarHighlight::none);
        wm::look::paint_non_client(value_of(m_window));
    }

    // One open drop-down: the bar item's, or a sub-menu's opened from a row of the one
    // before it.
    struct Level {
        std::uintptr_t menu = 0;
        HWND window = nullptr;
        wm::look::PopupLayout rows;
        Point origin;
        std::optional<std::size_t> row;

        Rect frame() const { return {origin.x, origin.y, rows.size.width, rows.size.height}; }
    };

    // ---- State changes -------------------------------------------------------------
    void select(std::size_t item, bool open, bool select_first_row) {
        close_levels(0);
        m_selected = item;
        wm::look::set_bar_highlight(value_of(m_window), item,
                                    open ? BarHighlight::open : BarHighlight::hot);
        wm::look::paint_non_client(value_of(m_window));
        const PlacedItem& placed = m_bar[item];
        SendMessageA(m_window, WM_MENUSELECT,
                     MAKEWPARAM(static_cast<WORD>(item),
                                static_cast<WORD>((placed.item.flags & 0xFFFF) | MF_HILITE)),
                     reinterpret_cast<LPARAM>(m_menu));
        if (open && placed.item.submenu) {
            // Below the bar item; above it when the screen ends first.
            const Rect& r = placed.rect;
            open_level(placed.item.submenu, static_cast<WORD>(item), {r.x, r.bottom()}, {r.x, r.y},
                       select_first_row);
            wm::look::set_bar_highlight(value_of(m_window), m_selected, BarHighlight::open);
            wm::look::paint_non_client(value_of(m_window));
        }
    }

    // Opens `menu` as the next level with its top-left at `at`, or with its bottom at
    // `flip.y` (and its left at `flip.x`) when it would leave the screen.
    void open_level(std::uintptr_t menu, WORD index, Point at, Point flip, bool select_first_row) {
        SendMessageA(m_window, WM_INITMENUPOPUP, static_cast<WPARAM>(menu),
                     MAKELPARAM(index, FALSE));
        Level level;
        level.menu = menu;
        level.rows = wm::look::lay_out_popup(wm::look::menu_items(menu));
        const Size size = level.rows.size;
        const int desktop_width = GetSystemMetrics(SM_CXSCREEN);
        const int desktop_height = GetSystemMetrics(SM_CYSCREEN);
        int x = at.x + size.width > desktop_width ? flip.x - size.width : at.x;
        x = std::max(0, std::min(x, desktop_width - size.width));
        int y = at.y;
        if (y + size.height > desktop_height) y = std::max(0, flip.y - size.height);
        level.origin = {x, y};
        // Known before the drop-down shows, so whoever sees it can lay out its rows.
        wm::look::set_drop_down_menu(value_of(m_window), menu);
        register_drop_down_class();
        level.window =
            CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, drop_down_class, "", WS_POPUP, x, y,
                            size.width, size.height, m_window, nullptr, nullptr, nullptr);
        m_levels.push_back(std::move(level));
        if (select_first_row) m_levels.back().row = next_row(m_levels.back(), std::nullopt, +1);
        paint_level(m_levels.back());
        if (m_levels.back().window) ShowWindow(m_levels.back().window, SW_SHOWNOACTIVATE);
    }

    // Opens the sub-menu of the selected row of level `k`, to the row's right.
    void open_child(std::size_t k, bool select_first_row) {
        Level& parent = m_levels[k];
        if (!parent.row) return;
        const PlacedItem& placed = parent.rows.rows[*parent.row];
        if (!placed.item.submenu || !placed.available()) return;
        const Rect row = placed.rect.translated(parent.origin.x, parent.origin.y);
        const Rect frame = parent.frame();
        open_level(placed.item.submenu, static_cast<WORD>(*parent.row),
                   {frame.right() - 3, row.y - 3}, {frame.x + 3, row.bottom() + 3},
                   select_first_row);
    }

    // Closes level `k` and every level opened from it.
    void close_levels(std::size_t k) {
        while (m_levels.size() > k) {
            if (m_levels.back().window) DestroyWindow(m_levels.back().window);
            m_levels.pop_back();
        }
        wm::look::set_drop_down_menu(value_of(m_window),
                                     m_levels.empty() ? 0 : m_levels.back().menu);
    }

    void paint_level(const Level& level) {
        if (!level.window) return;
        auto record = wm::snapshot(value_of(level.window));
        if (!record || !record->image) return;
        wm::paint_held(*record->image, [&](const PixelView& image) {
            wm::look::LookCanvas canvas(image, {0, 0, image.width, image.height});
            wm::look::paint_popup(canvas, level.rows, level.row);
            return canvas.dirty();
        }).report();
    }

    void select_row(std::size_t k, std::optional<std::size_t> row) {
        Level& level = m_levels[k];
        if (row == level.row) return;
        close_levels(k + 1);
        level.row = row;
        paint_level(level);
        if (row)
            SendMessageA(m_window, WM_MENUSELECT,
                         MAKEWPARAM(static_cast<WORD>(level.rows.rows[*row].item.id),
                                    static_cast<WORD>((level.rows.rows[*row].item.flags & 0xFFFF) |
                                                      MF_HILITE)),
                         static_cast<LPARAM>(level.menu));
    }

    // Chooses the row of level `k`: a command ends the menu, a sub-menu opens.
    void choose(std::size_t k, std::size_t row) {
        const PlacedItem& placed = m_levels[k].rows.rows[row];
        if (!placed.available()) return;
        if (placed.item.submenu) {
            if (m_levels.size() == k + 1) open_child(k, true);
            return;
        }
        m_chosen = placed.item.id;
        m_finished = true;
    }

    // ---- Geometry -----------------------------------------------------------------
    std::optional<std::size_t> bar_item_at(POINT p) const {
        auto found = wm::look::item_at(m_bar, {p.x, p.y});
        if (found && m_bar[*found].separator()) return std::nullopt;
        return found;
    }
    // The deepest open level under the point, the top one where levels overlap.
    std::optional<std::size_t> level_at(POINT p) const {
        for (std::size_t k = m_levels.size(); k-- > 0;)
            if (m_levels[k].frame().contains({p.x, p.y})) return k;
        return std::nullopt;
    }
    std::optional<std::size_t> row_at(std::size_t k, POINT p) const {
        const Level& level = m_levels[k];
        auto found =
            wm::look::item_at(level.rows.rows, {p.x - level.origin.x, p.y - level.origin.y});
        if (found && level.rows.rows[*found].separator()) return std::nullopt;
        return found;
    }

    std::optional<std::size_t> next_row(const Level& level, std::optional<std::size_t> from,
                                        int step) const {
        const auto count = static_cast<int>(level.rows.rows.size());
        if (count == 0) return std::nullopt;
        int at = from ? static_cast<int>(*from) : (step > 0 ? -1 : count);
        for (int tries = 0; tries < count; ++tries) {
            at = (at + step + count) % count;
            if (!level.rows.rows[static_cast<std::size_t>(at)].separator())
                return static_cast<std::size_t>(at);
        }
        return std::nullopt;
    }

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
        case WM_MOUSEMOVE:
            mouse_move(m.pt);
            break;
        case WM_LBUTTONDOWN:
            mouse_down(m.pt);
            break;
        case WM_LBUTTONUP:
            mouse_up(m.pt);
            break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!bar_item_at(m.pt) && !level_at(m.pt)) m_finished = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            key_down(static_cast<int>(m.wParam));
            break;
        default:
            break; // key releases and characters belong to the menu while it is open
        }
        return true;
    }

    void mouse_move(POINT p) {
        if (auto item = bar_item_at(p)) {
            // Once a drop-down is open, moving along the bar switches drop-downs.
            if (item != m_selected) select(*item, !m_levels.empty() || !m_keyboard, false);
            return;
        }
        if (auto k = level_at(p)) {
            m_keyboard = false;
            const auto row = row_at(*k, p);
            select_row(*k, row);
            // Pointing at a row with a sub-menu opens it beside the row.
            if (row && m_levels.size() == *k + 1) open_child(*k, false);
        } else if (!m_levels.empty() && !m_keyboard && m_levels.size() == 1) {
            select_row(0, std::nullopt);
        }
    }

    void mouse_down(POINT p) {
        if (auto item = bar_item_at(p)) {
            if (item == m_selected && !m_levels.empty()) {
                m_finished = true; // a click on the open item's title closes the menu
                return;
            }
            m_keyboard = false;
            select(*item, true, false);
            return;
        }
        if (!level_at(p)) m_finished = true;
    }

    void mouse_up(POINT p) {
        auto k = level_at(p);
        if (!k) return;
        if (auto row = row_at(*k, p)) {
            select_row(*k, row);
            choose(*k, *row);
        }
    }

    void key_down(int key) {
        const std::size_t deepest = m_levels.empty() ? 0 : m_levels.size() - 1;
        switch (key) {
        case VK_ESCAPE:
            if (m_levels.size() > 1) {
                close_levels(deepest);
            } else if (!m_levels.empty()) {
                close_levels(0);
                m_keyboard = true;
                wm::look::set_bar_highlight(value_of(m_window), m_selected, BarHighlight::hot);
                wm::look::paint_non_client(value_of(m_window));
            } else {
                m_finished = true;
            }
            return;
        case VK_MENU:
        case VK_F10:
            m_finished = true;
            return;
        case VK_RIGHT:
            // Into the selected row's sub-menu, else on along the bar.
            if (!m_levels.empty() && m_levels[deepest].row &&
                m_levels[deepest].rows.rows[*m_levels[deepest].row].item.submenu) {
                open_child(deepest, true);
                return;
            }
            select(next_bar_item(+1), !m_levels.empty(), !m_levels.empty());
            return;
        case VK_LEFT:
            if (m_levels.size() > 1) {
                close_levels(deepest);
                return;
            }
            select(next_bar_item(-1), !m_levels.empty(), !m_levels.empty());
            return;
        case VK_DOWN:
        case VK_UP:
            if (m_levels.empty()) {
                select(*m_selected, true, false);
                if (!m_levels.empty())
                    select_row(0, next_row(m_levels[0], std::nullopt, key == VK_DOWN ? +1 : -1));
            } else {
                select_row(deepest, next_row(m_levels[deepest], m_levels[deepest].row,
                                             key == VK_DOWN ? +1 : -1));
            }
            return;
        case VK_RETURN:
            if (m_levels.empty())
                select(*m_selected, true, true);
            else if (m_levels[deepest].row)
                choose(deepest, *m_levels[deepest].row);
            return;
        default:
            break;
        }
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (!letter) return;
        const char mnemonic = static_cast<char>(key);
        if (m_levels.empty()) {
            if (auto item = bar_item_with_mnemonic(mnemonic)) select(*item, true, true);
            return;
        }
        const auto& rows = m_levels[deepest].rows.rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].label.mnemonic != mnemonic) continue;
            select_row(deepest, i);
            choose(deepest, i);
            return;
        }
    }

    HWND m_window;
    bool m_keyboard;
    HMENU m_menu = nullptr;
    std::vector<PlacedItem> m_bar;
    std::optional<std::size_t> m_selected;
    std::vector<Level> m_levels;
    bool m_finished = false;
    std::atomic<bool> m_cancelled{false};
    const kernel::ThreadId m_thread = kernel::current_thread_id();
    std::optional<UINT> m_chosen;
};

} // namespace

namespace kivo::api {

void cancel_menu_tracking() {
    std::vector<MenuTracker*> here;
    {
        std::lock_guard lock(running_menus().mutex);
        for (MenuTracker* tracker : running_menus().trackers) {
            if (tracker->thread() == kernel::current_thread_id())
                here.push_back(tracker);
            else
                tracker->cancel();
        }
    }
    // This thread's menus are ended outside the lock: closing a drop-down calls into the
    // window system. They stay registered until their loops, further down this thread's
    // stack, come back.
    for (MenuTracker* tracker : here)
        tracker->cancel();
}

void track_menu_by_mouse(HWND window, POINT screen) {
    MenuTracker tracker(window, false);
    if (!tracker.usable()) return;
    auto items = wm::look::menu_bar_items_on_screen(value_of(window));
    auto item = wm::look::item_at(items, {screen.x, screen.y});
    if (!item || items[*item].separator()) return;
    tracker.run(*item, true, false);
}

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

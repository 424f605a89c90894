/*
 * Runs a window on a thread of its own, so that a test can click, type and look at it from outside
 * while its messages are served. The constructor returns once the window is shown; from then on
 * the window procedure logs messages under a mutex and answers some from the options. Work travels
 * as a private message carrying a pointer: run() sends it and waits, post() queues it and returns,
 * and settle() posts a marker and waits for it. The procedure finds its object through one global
 * pointer, so one Program may exist at a time.
 */
#include "look_program.h"

#include <atomic>
#include <condition_variable>

#include "core/base/cp932.h"
#include "testing/look_panel.h"

namespace look_test {
namespace {

constexpr UINT run_work = WM_USER + 0x100;
// Set before the window is created, so that its creation messages are logged too, and cleared
// after the thread has been joined.
std::atomic<Program*> current_program{nullptr};

struct Work {
    std::function<void()> call;
    // Also settles ownership: true means the item is on the stack of a sender that is blocked,
    // false means it is on the heap and the procedure deletes it.
    bool wait = false;
};

} // namespace

std::uint32_t xrgb_at(const kivo::panel::RgbaImage& image, int x, int y) {
    // Points outside the image read as 0, the same as black.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    const kivo::panel::Rgba p = image.at(x, y);
    return (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
}

std::string sjis(const char* utf8) {
    return kivo::cp932::from_utf8(utf8);
}

HMENU make_japanese_menu() {
    struct Item {
        const char* text;
        UINT id;
        UINT flags;
    };
    struct Popup {
        const char* text;
        std::vector<Item> items;
    };
    const Popup bar[] = {
        {"ファイル(&F)",
         {{"画面保存(&S)", 1001, 3},
          {"環境設定", 1002, 3},
          {nullptr, 1003, MF_SEPARATOR},
          {"終了(&X)", 1004, 0}}},
        {"画面(&S)", {{"フルスクリーン(F1)", 1011, 0}, {"ウェイト", 1012, 3}}},
        {"設定(&C)", {{"バージョン", 1021, 0}, {"ヘルプ", 1022, 3}, {"フレームレート", 1023, 0}}},
    };
    HMENU menu = CreateMenu();
    for (const Popup& popup : bar) {
        HMENU sub = CreateMenu();
        for (const Item& item : popup.items) {
            const std::string text = item.text ? sjis(item.text) : std::string();
            // 0 is a command id here, since no flag asks for a position, and no item has that id;
            // the items therefore end up in the order written.
            InsertMenuA(sub, 0, item.flags, item.id, item.text ? text.c_str() : nullptr);
        }
        InsertMenuA(menu, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), sjis(popup.text).c_str());
    }
    return menu;
}

Program::Program(ProgramOptions options) : m_options(std::move(options)) {
    std::mutex started_mutex;
    std::condition_variable started;
    bool ready = false;
    m_thread = std::thread([&] {
        current_program = this;
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = procedure;
        window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        window_class.lpszClassName = "LookTestWindow";
        RegisterClassExA(&window_class);
        if (m_options.japanese_menu) m_menu = make_japanese_menu();
        const RECT& f = m_options.frame;
        m_window = CreateWindowExA(0, "LookTestWindow", m_options.title.c_str(), m_options.style,
                                   f.left, f.top, f.right - f.left, f.bottom - f.top, nullptr,
                                   m_menu, nullptr, nullptr);
        ShowWindow(m_window, SW_SHOW);
        UpdateWindow(m_window);
        {
            // Notified under the lock: the constructor's stack, which holds both, may be
            // gone as soon as the lock is let go.
            std::lock_guard lock(started_mutex);
            ready = true;
            started.notify_all();
        }
        thread_main();
    });
    std::unique_lock lock(started_mutex);
    // m_window is assigned before ready, so the test thread can use it once this returns; the
    // predicate covers a notification sent before the wait began.
    started.wait(lock, [&] { return ready; });
}

Program::~Program() {
    // A test may have closed the window already; WM_DESTROY has then posted the quit message and
    // the join is enough.
    if (IsWindow(m_window)) PostMessageA(m_window, WM_CLOSE, 0, 0);
    m_thread.join();
    current_program = nullptr;
}

void Program::thread_main() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::vector<Received> Program::received(UINT message) const {
    std::lock_guard lock(m_mutex);
    std::vector<Received> found;
    for (const Received& r : m_log)
        if (r.message == message) found.push_back(r);
    return found;
}

bool Program::wait_for(UINT message, std::size_t count) const {
    return kivo::panel::wait_until([&] { return received(message).size() >= count; }, patience);
}

void Program::clear_log() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

void Program::run(const std::function<void()>& work) {
    Work item{work, true};
    SendMessageA(m_window, run_work, 0, reinterpret_cast<LPARAM>(&item));
}

bool Program::settle() {
    // Shared with the posted call, which may still run after a timeout has let this function
    // return.
    auto done = std::make_shared<std::atomic<bool>>(false);
    post([done] {
        // Paints come after posted messages: work them off too, so nothing is still to
        // be drawn once this returns.
        MSG m;
        // Takes paint messages alone; the loop ends because painting validates the window, after
        // which no more are produced.
        while (PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&m);
        done->store(true);
    });
    return kivo::panel::wait_until([&] { return done->load(); }, patience);
}

kivo::panel::RgbaImage Program::desktop() {
    settle();
    return kivo::panel::read_desktop();
}

void Program::post(std::function<void()> work) {
    PostMessageA(m_window, run_work, 0, reinterpret_cast<LPARAM>(new Work{std::move(work), false}));
}

LRESULT CALLBACK Program::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Program* self = current_program.load();
    if (!self) return DefWindowProcA(window, message, wparam, lparam);
    {
        // Released before the switch: work run below may send this window further messages, and
        // the procedure would then lock again on the same thread.
        std::lock_guard lock(self->m_mutex);
        self->m_log.push_back({message, wparam, lparam});
    }
    switch (message) {
    case run_work: {
        auto* work = reinterpret_cast<Work*>(lparam);
        work->call();
        if (!work->wait) delete work;
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(client_color);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCHITTEST:
        // Claims each point as caption, so that a drag begun anywhere moves the window.
        if (self->m_options.caption_drag) return HTCAPTION;
        break;
    case WM_GETMINMAXINFO:
        if (self->m_options.limits) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            info->ptMinTrackSize = self->m_options.limits->ptMinTrackSize;
            info->ptMaxTrackSize = self->m_options.limits->ptMaxTrackSize;
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

DialogResource about_template(DWORD extra_style) {
    // Measures are in dialog units. The dialog tests repeat the 187 by 65 size and the OK button's
    // 130, 7, 50, 14, so a change here has to be made there too.
    DialogResource d;
    d.style = 0x80C800C0 | extra_style; // WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT
    d.cx = 187;
    d.cy = 65;
    d.caption = "KIVO SCRIPT";
    d.font_face = sjis("ＭＳ Ｐゴシック");
    d.font_point_size = 9;
    d.controls = {
        {"BUTTON", "OK", IDOK, 0x50010001, 0, 130, 7, 50, 14},
        {"STATIC", sjis("バージョン　0.01"), -1, 0x50020000, 0, 7, 7, 111, 9},
        {"STATIC", sjis("サポート：\r\nKivo Project\r\nhttps://kivo.example/"), -1, 0x50020000, 0,
         7, 21, 112, 28},
    };
    return d;
}

} // namespace look_test

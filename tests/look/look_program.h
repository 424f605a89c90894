// A small program for the tests: a thread of its own that makes one top-level window
// (any style, with or without a menu bar), paints its client area in one colour, keeps a
// log of the messages its procedure gets, and runs a message loop until the window is
// destroyed. The test drives it through the panel from the test's own thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows.h"
#include "testing/gdi_panel.h"
#include "testing/look_panel.h"

namespace look_test {

using namespace std::chrono_literals;
constexpr auto patience = 5s;

// The colour the program paints its client area with.
constexpr COLORREF client_color = 0x00336699;

// A pixel of a picture as 0xRRGGBB; 0 outside the picture.
std::uint32_t xrgb_at(const kivo::panel::RgbaImage& image, int x, int y);

// Code page 932 text from a UTF-8 literal.
std::string sjis(const char* utf8);

// The sample program's About dialog template, with `extra_style` added to its style.
DialogResource about_template(DWORD extra_style = 0);

struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

struct ProgramOptions {
    DWORD style = WS_OVERLAPPEDWINDOW;
    std::string title = "Look";
    RECT frame{100, 80, 100 + 320, 80 + 240};
    bool japanese_menu = false;       // ファイル(&F) 画面(&S) 設定(&C), with grey items
    bool caption_drag = false;        // every client point hit-tests as the caption
    std::optional<MINMAXINFO> limits; // answered to WM_GETMINMAXINFO
};

class Program {
  public:
    explicit Program(ProgramOptions options = {});
    ~Program();

    HWND window() const { return m_window; }
    HMENU menu() const { return m_menu; }

    std::vector<Received> received(UINT message) const;
    // Waits (real time) for the `count`-th message of a kind.
    bool wait_for(UINT message, std::size_t count = 1) const;
    // Runs `work` on the program's thread, from inside its message loop, and waits for it.
    void run(const std::function<void()>& work);
    // Posts `work` to the program's thread without waiting (it may open a modal loop).
    void post(std::function<void()> work);
    void clear_log();
    // Waits until everything posted to the program's queue before this call, and every
    // paint then due, is handled.
    bool settle();
    // The desktop as the program has drawn it so far: read once its queue is worked off,
    // so the picture is never read while the program's thread draws into it.
    kivo::panel::RgbaImage desktop();

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void thread_main();

    ProgramOptions m_options;
    HWND m_window = nullptr;
    HMENU m_menu = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Received> m_log;
    std::thread m_thread;
};

// The Japanese menu bar the sample program builds: ids 1001..1023, grey items 1001, 1002,
// 1012, 1022, a separator 1003.
HMENU make_japanese_menu();

} // namespace look_test

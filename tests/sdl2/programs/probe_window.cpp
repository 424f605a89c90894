// A framework program that says on its standard output what reached it (keys, characters,
// commands, clicks, moves, closing) and where its window and its close box are, so that a
// test can drive it with real X input and check what arrived.
#include <cstdarg>
#include <cstdio>

#include <framework/system.h>

namespace {

void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::putchar('\n');
    std::fflush(stdout);
}

// A point of the first run of points in the window's top rows that answer `hit`: its
// middle, or `from_left` points from its left end.
bool find_hit(HWND window, LRESULT hit, POINT& found, int from_left = -1) {
    RECT frame;
    GetWindowRect(window, &frame);
    for (int y = frame.top; y < frame.top + 60 && y < frame.bottom; ++y) {
        int first = -1, last = -1;
        for (int x = frame.left; x < frame.right; ++x) {
            const bool match = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit;
            if (match && first < 0) first = x;
            if (match) last = x;
            if (!match && first >= 0) break;
        }
        if (first >= 0) {
            int bottom = y;
            while (bottom + 1 < frame.bottom &&
                   SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(first, bottom + 1)) == hit)
                ++bottom;
            found = {from_left < 0 ? (first + last) / 2 : first + from_left, (y + bottom) / 2};
            return true;
        }
    }
    return false;
}

class CProbeApp : public CSystem {
  public:
    CProbeApp() { SetTitle("Probe"); }

    void OnInit() override {
        static const MenuItem file_items[] = {
            {"Pick", 1001, nullptr, 0, MF_STRING},
            {"Other", 1002, nullptr, 0, MF_STRING},
        };
        static const MenuItem bar[] = {{"File", 0, file_items, 2, 0}};
        SetMenuHandle(BuildMenu(bar, 1, 0));
        SetClientSize(320, 240);
        Report();
    }

    void Main() override {
        while (IsRunning())
            Sleep(10);
    }

    void OnKeyDown(int key) override {
        say("keydown %d", key);
        if (key == 'G') Report();
    }
    void OnKeyUp(int key) override { say("keyup %d", key); }
    void OnChar(int character) override { say("char %d", character); }
    void OnCommand(int, int command, HWND) override { say("command %d", command); }
    void OnMove(int low, int high) override { say("move %d %d", low, high); }
    void OnMouse(int x, int y, int left, int right) override {
        if (left == m_left && right == m_right) return;
        m_left = left;
        m_right = right;
        say("mouse %d %d %d %d", x, y, left, right);
    }
    int OnClose() override {
        say("close");
        return 1;
    }

  private:
    void Report() {
        HWND window = GetHwnd();
        RECT frame, client;
        GetWindowRect(window, &frame);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        say("window %ld %ld %ld %ld", static_cast<long>(frame.left), static_cast<long>(frame.top),
            static_cast<long>(frame.right - frame.left),
            static_cast<long>(frame.bottom - frame.top));
        say("client %ld %ld %ld %ld", static_cast<long>(origin.x), static_cast<long>(origin.y),
            static_cast<long>(client.right), static_cast<long>(client.bottom));
        POINT close_box, minimize_box, menu_bar;
        if (find_hit(window, HTCLOSE, close_box))
            say("closebox %ld %ld", static_cast<long>(close_box.x), static_cast<long>(close_box.y));
        if (find_hit(window, HTMINBUTTON, minimize_box))
            say("minbox %ld %ld", static_cast<long>(minimize_box.x),
                static_cast<long>(minimize_box.y));
        // The bar's first item, "File", begins at the bar's left end.
        if (find_hit(window, HTMENU, menu_bar, 12))
            say("menubar %ld %ld", static_cast<long>(menu_bar.x), static_cast<long>(menu_bar.y));
        say("ready");
    }

    int m_left = 0;
    int m_right = 0;
};

CProbeApp application;

} // namespace

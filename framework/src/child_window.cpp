// Extra top-level windows: each CWindow gets a class of its own, its messages reach the
// object's slots through the window registry, and it may run a thread of its own.
#include <framework/system.h>
#include <framework/window_registry.h>

#include <atomic>

#include "text_copy.h"

namespace {

constexpr UINT kClassSize = 48;
constexpr int kFormatBufferSize = 1024; // what the platform's formatter may write
// How long ending a window's thread waits for it to leave; a thread that never calls into
// the platform again cannot be ended and runs on.
constexpr DWORD kThreadEndWaitMs = 1000;
constexpr int32_t kDefaultPosition = 0;
constexpr int32_t kDefaultSize = 100;

// The number in the next class name; advances even when registration fails.
constinit std::atomic<int32_t> classCounter{0};

CWindow* OwnerOf(HWND window) {
    WindowRegistry registry;
    return static_cast<CWindow*>(WindowRegistry::Find(window));
}

int32_t OrDefault(int32_t value, int32_t fallback) {
    return value == -1 ? fallback : value;
}

} // namespace

WindowRequest::WindowRequest(LPCSTR text, int32_t left, int32_t top, int32_t outerWidth,
                             int32_t outerHeight)
    : WindowRequest() {
    if (text != nullptr) kivo::framework::CopyTextCut(name, kNameLimit + 1, text);
    x = left;
    y = top;
    width = outerWidth;
    height = outerHeight;
}

CWindow::CWindow() : m_thread(nullptr), m_threadId(0), m_hwnd(nullptr) {}

CWindow::~CWindow() {
    EndThread();
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

LRESULT CWindow::WindowProc(UINT message, WPARAM first, LPARAM second) {
    return DefWindowProcA(m_hwnd, message, first, second);
}

void CWindow::ThreadMain() {}
void CWindow::OnCreate() {}
void CWindow::OnPaint(HDC) {}

int CWindow::Create(LPCSTR name, int32_t x, int32_t y, int32_t width, int32_t height, DWORD style) {
    char className[kFormatBufferSize];
    wsprintfA(className, "Window%d", classCounter.fetch_add(1));
    const char* title = (name == nullptr || name[0] == '\0') ? className : name;

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = kClassSize;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ChildWndProc;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    windowClass.lpszClassName = className;
    if (RegisterClassExA(&windowClass) == 0) return 0;

    // Only exactly -1 means the default; other values, negative ones too, stand.
    if (style == WindowRequest::kDefault) style = WS_BORDER;
    m_hwnd = CreateWindowExA(0, className, title, style, OrDefault(x, kDefaultPosition),
                             OrDefault(y, kDefaultPosition), OrDefault(width, kDefaultSize),
                             OrDefault(height, kDefaultSize), nullptr, nullptr, nullptr, nullptr);
    if (m_hwnd == nullptr) return 0;
    WindowRegistry registry;
    WindowRegistry::Add(m_hwnd, this);
    OnCreate();
    return 1;
}

void CWindow::Show() {
    ShowWindow(m_hwnd, SW_SHOW);
    UpdateWindow(m_hwnd);
}

void CWindow::Destroy() {
    EndThread();
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

HWND CWindow::GetHwnd() const {
    return m_hwnd;
}

// Ends the window's thread: it stops at its next call into the platform. Waiting for that
// keeps the object alive until its thread no longer runs code on it.
void CWindow::EndThread() {
    if (m_thread == nullptr) return;
    HANDLE thread = m_thread;
    m_thread = nullptr;
    TerminateThread(thread, 0);
    WaitForSingleObject(thread, kThreadEndWaitMs);
    CloseHandle(thread);
}

LRESULT CWindow::ChildWndProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    switch (message) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ACTIVATEAPP:
    case WM_NCHITTEST:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_DROPFILES:
    case WM_CUT:
    case WM_COPY:
    case WM_DRAWCLIPBOARD:
    case WM_ASKCBFORMATNAME: {
        // Before the window is in the registry (while it is being created) there is no one
        // to ask.
        CWindow* owner = OwnerOf(window);
        return owner != nullptr ? owner->WindowProc(message, first, second) : 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (CWindow* owner = OwnerOf(window); owner != nullptr) owner->OnPaint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        if (CWindow* owner = OwnerOf(window); owner != nullptr) owner->Destroy();
        return 0;
    default:
        return DefWindowProcA(window, message, first, second);
    }
}

DWORD CWindow::ChildThreadProc(LPVOID window) {
    if (CWindow* owner = OwnerOf(static_cast<HWND>(window)); owner != nullptr) owner->ThreadMain();
    return 0;
}

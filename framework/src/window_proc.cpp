// The main window's procedure: each message becomes a call of one of the application
// object's slots; the mouse state, the caption-drag rule and the fixed tracking size live
// here too.
#include <framework/system.h>

#include "process_state.h"

using kivo::framework::state;

namespace {

int LowWord(LPARAM value) {
    return LOWORD(static_cast<DWORD_PTR>(value));
}
int HighWord(LPARAM value) {
    return HIWORD(static_cast<DWORD_PTR>(value));
}

void ClearButtons() {
    state.mouse.leftDown = 0;
    state.mouse.rightDown = 0;
}

// A mouse message: records the position (client coordinates, unsigned words) and reports
// it with the button states.
void ReportMouse(CSystem& application, LPARAM position) {
    kivo::framework::MouseState& mouse = state.mouse;
    mouse.x = LowWord(position);
    mouse.y = HighWord(position);
    application.OnMouse(mouse.x, mouse.y, mouse.leftDown, mouse.rightDown);
}

// Pins the tracking size to the frame SetClientSize gives the remembered client size, so
// that dragging the frame of a fixed-size window leaves its client area as it is.
void FillTrackSize(MINMAXINFO& info) {
    const bool menu = GetMenu(kivo::framework::MainWindow()) != nullptr;
    const SIZE frame = kivo::framework::PinnedTrackSize(menu);
    info.ptMinTrackSize = POINT{frame.cx, frame.cy};
    info.ptMaxTrackSize = info.ptMinTrackSize;
}

} // namespace

LRESULT CSystem::MainWndProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    CSystem& application = *state.application;
    switch (message) {
    case WM_DESTROY:
        application.OnDestroy();
        kivo::framework::SetQuit();
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        application.OnMove(LowWord(second), HighWord(second));
        return 0;
    case WM_SIZE:
        ClearButtons();
        application.OnMove(LowWord(second), HighWord(second));
        return 0;
    case WM_ACTIVATE:
        application.OnActivate(HIWORD(first));
        return 0;
    case WM_SETFOCUS:
        application.OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        ClearButtons();
        application.OnKillFocus();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        application.OnPaint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Only an answer of exactly 1 lets the default processing destroy the window.
        if (application.OnClose() != 1) return 0;
        DefWindowProcA(window, message, first, second);
        return 1;
    case WM_SETCURSOR:
        // No default processing: the cursor stays as the program last set it.
        application.OnSetCursor();
        return 0;
    case WM_GETMINMAXINFO:
        application.OnGetMinMaxInfo();
        if (application.FixedSize(-1) != 0) FillTrackSize(*reinterpret_cast<MINMAXINFO*>(second));
        return 0;
    case WM_NCHITTEST: {
        if (application.m_captionDrag != 0) {
            ClearButtons();
            return HTCAPTION;
        }
        const int code = application.OnHitTest(LowWord(second), HighWord(second));
        if (code != 0) return code;
        return DefWindowProcA(window, message, first, second);
    }
    case WM_KEYDOWN:
        application.OnKeyDown(static_cast<int>(first));
        return 0;
    case WM_KEYUP:
        application.OnKeyUp(static_cast<int>(first));
        return 0;
    case WM_CHAR:
        application.OnChar(static_cast<signed char>(LOBYTE(first)));
        return 0;
    case WM_COMMAND:
        application.OnCommand(HIWORD(first), LOWORD(first), reinterpret_cast<HWND>(second));
        return 0;
    case WM_TIMER:
        application.OnTimer(static_cast<int>(first));
        return 0;
    case WM_MOUSEMOVE:
        ReportMouse(application, second);
        return 0;
    case WM_LBUTTONDOWN:
        state.mouse.leftDown = 1;
        ReportMouse(application, second);
        return 0;
    case WM_LBUTTONUP:
        state.mouse.leftDown = 0;
        ReportMouse(application, second);
        return 0;
    case WM_RBUTTONDOWN:
        state.mouse.rightDown = 1;
        ReportMouse(application, second);
        return 0;
    case WM_RBUTTONUP:
        state.mouse.rightDown = 0;
        ReportMouse(application, second);
        return 0;
    case WM_MOUSEWHEEL:
        return 0;
    case WM_ACTIVATEAPP:
    case WM_DROPFILES:
    case WM_CUT:
    case WM_COPY:
    case WM_DRAWCLIPBOARD:
    case WM_ASKCBFORMATNAME:
        return application.OnOtherMessage(message, first, second);
    case WM_USER:
        application.OnUser(first, second);
        return 0;
    default:
        return DefWindowProcA(window, message, first, second);
    }
}

void CSystem::ResetMouseState() {
    state.mouse = kivo::framework::MouseState{};
}

int CSystem::FixedSize(int mode) {
    if (mode == 0) m_fixedSize = 0;
    if (mode == 1) m_fixedSize = 1;
    return m_fixedSize;
}

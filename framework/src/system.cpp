// The application object: construction, the single-instance rule, the default behaviour
// of the event slots, and the process entry point.
#include <framework/system.h>

#include <cstdlib>

#include "process_state.h"

namespace kivo::framework {

constinit ProcessState state;

namespace {

// "警告" and "2つ以上CSystemクラスを使うことはできません。" in code page 932.
constexpr char kWarningCaption[] = "\x8c\x78\x8d\x90";
constexpr char kSecondInstanceText[] =
    "2\x82\xc2\x88\xc8\x8f\xe3"
    "CSystem"
    "\x83\x4e\x83\x89\x83\x58\x82\xf0\x8e\x67\x82\xa4\x82\xb1\x82\xc6\x82\xcd\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1\x81\x42";

} // namespace
} // namespace kivo::framework

using kivo::framework::state;

CSystem::CSystem() : CSystem(nullptr, nullptr) {}

CSystem::CSystem(Callback init, Callback main)
    : m_noWait(0), m_threadMode(1), m_captionDrag(0), m_recenter(1), m_menu(nullptr),
      m_fixedSize(0), m_scriptThread(nullptr), m_initCallback(init), m_mainCallback(main) {
    if (state.instanceCount != 0) {
        // A program has exactly one application object: a second one is fatal.
        MessageBoxA(nullptr, kivo::framework::kSecondInstanceText, kivo::framework::kWarningCaption,
                    MB_OK);
        std::exit(0);
    }
    state.application = this;
    ++state.instanceCount;
}

// The menu and the window outlive the object; the application pointer keeps its value.
CSystem::~CSystem() {
    --state.instanceCount;
}

int CSystem::CallMain() {
    Main();
    return 0;
}

int CSystem::CallMainGuarded() {
    try {
        Main();
    } catch (int) {
        // The stop exception: Main ends because the window is gone.
    }
    return 1;
}

void CSystem::OnInit() {
    if (m_initCallback != nullptr) (this->*m_initCallback)();
}

void CSystem::Main() {
    if (m_mainCallback != nullptr) {
        (this->*m_mainCallback)();
        return;
    }
    // Without a script, wait for the thread-mode flag to be cleared (by Close, Terminate or
    // SetThreadMode on the other thread), or for the run to be over.
    while (m_threadMode.load(std::memory_order_relaxed) != 0 && !kivo::framework::RunOver()) {
    }
}

int CSystem::OnClose() {
    return 1;
}
void CSystem::OnCommand(int, int, HWND) {}

HICON CSystem::GetIcon() {
    return LoadIconA(state.instance, IDI_APPLICATION);
}

int CSystem::OnHitTest(int, int) {
    return 0;
}
void CSystem::OnKillFocus() {}
void CSystem::OnSetFocus() {}
void CSystem::OnTimer(int) {}
void CSystem::OnUser(WPARAM, LPARAM) {}
void CSystem::OnKeyDown(int) {}
void CSystem::OnKeyUp(int) {}
void CSystem::OnExtra(int, int) {}
void CSystem::OnMove(int, int) {}
void CSystem::OnChar(int) {}
void CSystem::OnMouse(int, int, int, int) {}
void CSystem::OnPaint(HDC) {}

LRESULT CSystem::OnOtherMessage(UINT message, WPARAM first, LPARAM second) {
    return DefWindowProcA(kivo::framework::MainWindow(), message, first, second);
}

void CSystem::OnDestroy() {}
void CSystem::OnActivate(int) {}
void CSystem::OnSetCursor() {}
void CSystem::OnGetMinMaxInfo() {}

HWND CSystem::GetHwnd() {
    return kivo::framework::MainWindow();
}
HINSTANCE CSystem::GetInstance() {
    return state.instance;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    if (state.application == nullptr) return 0;
    state.application->Run(instance, previous, commandLine, show);
    kivo::framework::EndScriptThread();
    return 0;
}

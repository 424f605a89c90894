// CSampleApp's answers to the menu bar, the keyboard and the mouse; all run on the window
// thread while the main script draws on its own.
#include <sample/sample_app.h>

#include "about_dialog.h"
#include "menu_bar.h"

using namespace kivo::sample;

// The grey items' commands (1001, 1002, 1012, 1022) and any other id do nothing.
void CSampleApp::OnCommand(int, int commandId, HWND) {
    switch (commandId) {
    case kCommandExit:
        Close();
        break;
    case kCommandFullScreen:
        ToggleScreenMode();
        break;
    case kCommandAbout:
        // Modal: the window thread waits here while the stars keep moving; a dialog that
        // cannot be shown is no failure of the game's.
        DialogBoxParamA(GetInstance(), MAKEINTRESOURCEA(kAboutDialogId), GetHwnd(), AboutDialogProc,
                        0);
        break;
    case kCommandFrameRate:
        m_fpsMenuFlag = m_fpsMenuFlag == 0 ? 1 : 0;
        SetFpsDisplay(m_fpsMenuFlag);
        break;
    default:
        break;
    }
}

void CSampleApp::OnKeyDown(int virtualKey) {
    if (virtualKey == VK_ESCAPE) Close();
    if (virtualKey == VK_F1) ToggleScreenMode();
}

// The main script polls the mouse instead.
void CSampleApp::OnMouse(int, int, int, int) {}

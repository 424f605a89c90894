// CSampleApp's construction, set-up and destruction.
#include <sample/sample_app.h>

#include "menu_bar.h"

namespace {

constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 480;
constexpr int kDisplayDepth = 16;
// One sprite surface per slot of the image cache.
constexpr int kSpriteSurfaces = 10;

} // namespace

CSampleApp::CSampleApp()
    : CSystem(), XDRAW(), CScriptDraw(*this, m_mouseInput), m_keyInput(),
      m_padInput(0, 0, kDisplayWidth, kDisplayHeight), m_mouseInput(), m_fpsMenuFlag(0) {
    SetTitle("KivoScript");
}

// The script drawing part goes first (it holds nothing to release), then XDRAW's (surfaces,
// DirectDraw, DIB sections), then CSystem's.
CSampleApp::~CSampleApp() = default;

void CSampleApp::OnInit() {
    AttachWindow(GetHwnd());
    SetDisplayConfig(kDisplayWidth, kDisplayHeight, kDisplayDepth, kSpriteSurfaces);
    SetClientSize(kDisplayWidth, kDisplayHeight);
    SetFontSize(kDefaultFontSize);
    SetScriptTextColor(kDefaultTextColor);
    ClearImageCache();
    m_fpsMenuFlag = 0;
    m_mouseInput.SetHwnd(GetHwnd());
    m_keyInput.SetHwnd(GetHwnd());
    m_padInput.SetHwnd(GetHwnd());
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SetMenuHandle(kivo::sample::BuildMenuBar(*this));
}

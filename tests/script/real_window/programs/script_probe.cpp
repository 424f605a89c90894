// A program shaped like the sample (CSystem, then XDRAW, with the script drawing piece and a
// mouse input) that draws a frame per pass and says MouseX and MouseY on its standard output
// whenever they change, so that a test can move the real pointer and check the readings.
#include <cstdio>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <input/input.h>
#include <script/script_draw.h>

namespace {

class CScriptProbe : public CSystem, public XDRAW, public CScriptDraw {
  public:
    CScriptProbe() : CScriptDraw(*this, m_mouse) { SetTitle("Script probe"); }

    void OnInit() override {
        AttachWindow(GetHwnd());
        SetDisplayConfig(640, 480, 16, 10);
        SetClientSize(640, 480);
        ClearImageCache();
        m_mouse.SetHwnd(GetHwnd());
        POINT origin{0, 0};
        ClientToScreen(GetHwnd(), &origin);
        std::printf("client %ld %ld\nready\n", static_cast<long>(origin.x),
                    static_cast<long>(origin.y));
        std::fflush(stdout);
    }

    void Main() override {
        int32_t lastX = -100000, lastY = -100000;
        for (;;) {
            const int32_t x = MouseX();
            const int32_t y = MouseY();
            if (x != lastX || y != lastY) {
                std::printf("mouse %d %d\n", x, y);
                std::fflush(stdout);
                lastX = x;
                lastY = y;
            }
            DrawBox(0, 0, 640, 480, 0);
            WriteText("MOUSE", 10, 10);
            Present();
            Sleep(5);
        }
    }

  private:
    CMouseInput m_mouse;
};

CScriptProbe application;

} // namespace

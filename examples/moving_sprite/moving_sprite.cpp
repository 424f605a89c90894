// A window of 640 x 480 with a ball that the arrow keys move and a line of text: the
// smallest game on the framework. The application object is both the program (CSystem:
// the window, its messages, the main script on its own thread) and its graphics (XDRAW:
// the surfaces, the sprite table, the frame). It writes the ball's place on standard
// output whenever the ball moves.
#include <cstdint>
#include <cstdio>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <input/input.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBall = 32;       // the ball's pattern is kBall x kBall pixels
constexpr int kBallSurface = 0; // the sprite surface the ball is drawn on
constexpr int kBallPattern = 0; // its entry in the pattern table
constexpr int kBallSprite = 0;  // and in the sprite table

class CMovingSpriteApp : public CSystem, public XDRAW {
  public:
    CMovingSpriteApp() : m_pad(0, 0, kWidth - kBall, kHeight - kBall) {}

    // The window thread, once the main window exists: the display, the pictures, the table.
    void OnInit() override {
        SetTitle("Moving sprite");
        AttachWindow(GetHwnd());
        SetDisplayConfig(kWidth, kHeight, 16, 1);
        SetClientSize(kWidth, kHeight);
        m_pad.SetHwnd(GetHwnd());

        // The background: a dark blue field with the line of text, composed into every frame.
        SetBGFlag(1);
        FillBox(0, 0, kWidth, kHeight, RGB(0, 0, 64), XDRAW_BG2);
        PrintText("Arrow keys move the ball", 16, 16, RGB(255, 255, 255), 16, XDRAW_BG2, 1);

        // The ball: a yellow disc on a sprite surface filled with its key color, so that
        // the sprite's corners are left out when it is drawn.
        FillWithKeyColor(kBallSurface);
        FillCircle(kBall / 2, kBall / 2, kBall / 2 - 1, RGB(255, 208, 0), kBallSurface);
        SetPattern(kBallPattern, 0, 0, kBall, kBall, kBallSurface);
    }

    // The main script, on its own thread: read the pad, move, draw a frame, wait for the
    // next one. Present ends the script once the window has closed.
    void Main() override {
        int32_t x = (kWidth - kBall) / 2;
        int32_t y = (kHeight - kBall) / 2;
        Report(x, y);
        for (;;) {
            const int32_t direction = m_pad.GetDirection(kivo::input::kKeyboard);
            if (direction != kivo::input::direction::kNone) {
                m_pad.MoveInRect(direction, x, y, 4, 4);
                Report(x, y);
            }
            SetSprite(kBallSprite, x, y, kBallPattern, 0, 0, 0);
            Present();
            WaitFrame(60);
        }
    }

  private:
    static void Report(int32_t x, int32_t y) {
        std::printf("ball at %d,%d\n", static_cast<int>(x), static_cast<int>(y));
        std::fflush(stdout);
    }

    CPadInput m_pad;
};

CMovingSpriteApp application;

} // namespace

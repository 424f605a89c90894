// A framework program that polls its input objects as a script does and says on its standard
// output what it read whenever a reading changes, and where its client area is, so that a
// test can drive it with real X input.
#include <cstdio>

#include <framework/system.h>
#include <input/input.h>

namespace {

struct Polled {
    int32_t keyA, keyUp, direction, buttons, x, y, left, right;
    bool operator==(const Polled&) const = default;
};

class CInputProbe : public CSystem {
  public:
    CInputProbe() : m_pad(0, 0, 640, 480) { SetTitle("Input probe"); }

    void OnInit() override {
        SetClientSize(320, 240);
        m_mouse.SetHwnd(GetHwnd());
        m_keys.SetHwnd(GetHwnd());
        m_pad.SetHwnd(GetHwnd());
        POINT origin{0, 0};
        ClientToScreen(GetHwnd(), &origin);
        std::printf("client %ld %ld\nready\n", static_cast<long>(origin.x),
                    static_cast<long>(origin.y));
        std::fflush(stdout);
    }

    void Main() override {
        Polled last{-1, -1, -1, -1, -1, -1, -1, -1};
        while (IsRunning()) {
            Polled now{};
            now.keyA = m_keys.GetKey('A');
            now.keyUp = m_keys.GetKey(VK_UP);
            now.direction = m_pad.GetDirection(0);
            now.buttons = m_pad.GetButtons(0);
            m_mouse.GetMouse(now.x, now.y, now.left, now.right);
            if (!(now == last)) {
                std::printf("poll key A %d Up %d direction %d buttons %d mouse %d %d %d %d\n",
                            now.keyA, now.keyUp, now.direction, now.buttons, now.x, now.y, now.left,
                            now.right);
                std::fflush(stdout);
                last = now;
            }
            Sleep(5);
        }
    }

  private:
    CKeyInput m_keys;
    CPadInput m_pad;
    CMouseInput m_mouse;
};

CInputProbe application;

} // namespace

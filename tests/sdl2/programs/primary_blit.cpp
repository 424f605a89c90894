// A framework program that shows a known picture through DirectDraw: blitted onto the
// primary surface in its window, and, after F1, flipped in exclusive full screen at
// 640 × 480 × 16 (F1 again goes back). The left half is red, the right half blue, with a
// green square in the middle; it says on its standard output what it showed and where.
// After F it blits as fast as the platform lets it for a second and says how many frames
// it drew.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <framework/system.h>

namespace {

// Flushing after each line matters because standard output to a pipe is normally block buffered,
// and a test waiting for a line would otherwise not see it in time.
void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::putchar('\n');
    std::fflush(stdout);
}

struct Colors {
    DWORD red, blue, green;
};
// Raw pixel values for a 32-bit surface and a 5-6-5 one: there red is the top five bits (0xF800),
// green the middle six, blue the low five. The initializers follow the field order red, blue,
// green.
constexpr Colors colors_32{0xFF0000, 0x0000FF, 0x00FF00};
constexpr Colors colors_16{0xF800, 0x001F, 0x07E0};

void fill(IDirectDrawSurface7* surface, RECT rect, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = color;
    surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// The picture on a surface of `width` × `height`.
void draw_picture(IDirectDrawSurface7* surface, LONG width, LONG height, const Colors& colors) {
    fill(surface, {0, 0, width / 2, height}, colors.red);
    fill(surface, {width / 2, 0, width, height}, colors.blue);
    fill(surface, {width / 2 - 20, height / 2 - 20, width / 2 + 20, height / 2 + 20}, colors.green);
}

// Key presses only leave requests in atomic flags; Main takes them up between frames, so surfaces
// are never replaced in the middle of its drawing.
class CBlitApp : public CSystem {
  public:
    CBlitApp() { SetTitle("Blit"); }

    void OnInit() override {
        SetClientSize(320, 240);
        if (DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&m_draw), IID_IDirectDraw7,
                               nullptr) != DD_OK) {
            say("no directdraw");
            return;
        }
        MakeWindowed();
    }

    void Main() override {
        bool said = false;
        while (IsRunning()) {
            // Reading and clearing in one step keeps a press that arrives during the switch for
            // the next pass; presses made before this point merge into one.
            if (m_toggle.exchange(false)) {
                if (m_full_screen)
                    MakeWindowed();
                else
                    MakeFullScreen();
                ++m_switches;
                said = false;
            }
            if (m_full_screen) {
                // Drawn anew for each frame because a flip exchanges the buffers; the windowed
                // picture is drawn once, as blitting leaves its source unchanged.
                draw_picture(m_back, 640, 480, colors_16);
                m_primary->Flip(nullptr, DDFLIP_WAIT);
            } else if (m_primary) {
                RECT client;
                GetClientRect(GetHwnd(), &client);
                POINT origin{0, 0};
                ClientToScreen(GetHwnd(), &origin);
                // The primary surface is addressed in screen coordinates, so the origin is looked
                // up every frame to follow a moved window. With the client area at (100, 50), 320
                // × 240 gives {100, 50, 420, 290}.
                RECT on_screen{origin.x, origin.y, origin.x + client.right,
                               origin.y + client.bottom};
                m_primary->Blt(&on_screen, m_back, nullptr, DDBLT_WAIT, nullptr);
            }
            // Reported after the frame was handed over, once per switch; the number lets a reader
            // tell the first windowed state (0) from the one after full screen (2).
            if (!said) {
                POINT origin{0, 0};
                ClientToScreen(GetHwnd(), &origin);
                if (m_full_screen)
                    say("shown fullscreen %d", m_switches);
                else
                    say("shown windowed %d %ld %ld", m_switches, static_cast<long>(origin.x),
                        static_cast<long>(origin.y));
                said = true;
            }
            if (m_fast) {
                ++m_fast_frames;
                // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to
                // 0x2E8 is 1000.
                if (GetTickCount() - m_fast_since >= 1000) {
                    say("fast frames %d", m_fast_frames);
                    m_fast = false;
                }
            } else {
                Sleep(5);
            }
            // Handled at the end of the pass, so the clock starts just before the first counted
            // frame.
            if (m_go_fast.exchange(false)) {
                m_fast = true;
                m_fast_frames = 0;
                m_fast_since = GetTickCount();
            }
        }
    }

    void OnKeyDown(int key) override {
        if (key == VK_F1) m_toggle = true;
        if (key == 'F') m_go_fast = true;
        // Answered here rather than in Main, so the reply does not wait for the drawing loop.
        if (key == 'G') {
            RECT frame;
            GetWindowRect(GetHwnd(), &frame);
            say("window %ld %ld %ld %ld", static_cast<long>(frame.left),
                static_cast<long>(frame.top), static_cast<long>(frame.right - frame.left),
                static_cast<long>(frame.bottom - frame.top));
        }
    }

  private:
    void ReleaseSurfaces() {
        if (m_back) m_back->Release();
        if (m_primary) m_primary->Release();
        m_back = m_primary = nullptr;
    }

    // The order counts: surfaces go first, and the old m_full_screen value decides whether a
    // display mode has to be restored before exclusive access is given up.
    void MakeWindowed() {
        ReleaseSurfaces();
        if (m_full_screen) m_draw->RestoreDisplayMode();
        m_draw->SetCooperativeLevel(GetHwnd(), DDSCL_NORMAL);
        m_full_screen = false;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        m_draw->CreateSurface(&desc, &m_primary, nullptr);
        IDirectDrawClipper* clipper = nullptr;
        m_draw->CreateClipper(0, &clipper, nullptr);
        clipper->SetHWnd(0, GetHwnd());
        m_primary->SetClipper(clipper);
        // The surface holds its own reference to the clipper, so the local one can go.
        clipper->Release();
        desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 320;
        desc.dwHeight = 240;
        m_draw->CreateSurface(&desc, &m_back, nullptr);
        draw_picture(m_back, 320, 240, colors_32);
        say("windowed");
    }

    // If the mode is refused, both surfaces stay null and m_full_screen stays false, so Main draws
    // nothing.
    void MakeFullScreen() {
        ReleaseSurfaces();
        m_draw->SetCooperativeLevel(GetHwnd(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (m_draw->SetDisplayMode(640, 480, 16, 0, 0) != DD_OK) {
            say("no full screen mode");
            return;
        }
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        m_draw->CreateSurface(&desc, &m_primary, nullptr);
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        // The back buffer belongs to the flipping chain, but this call adds a reference, which
        // ReleaseSurfaces gives back.
        m_primary->GetAttachedSurface(&caps, &m_back);
        m_full_screen = true;
        say("fullscreen");
    }

    IDirectDraw7* m_draw = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_back = nullptr;
    bool m_full_screen = false;
    int m_switches = 0;
    std::atomic<bool> m_toggle{false};
    std::atomic<bool> m_go_fast{false};
    // Plain fields suffice for the measurement, since only Main touches them.
    bool m_fast = false;
    int m_fast_frames = 0;
    DWORD m_fast_since = 0;
};

CBlitApp application;

} // namespace

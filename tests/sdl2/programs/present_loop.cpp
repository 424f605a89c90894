// A framework program that shows a full 640 × 480 frame as often as the platform lets it:
// each frame moves a bar across the back surface (drawing only the bar's edges, so that
// what is measured is the showing) and shows the whole frame, by a blit onto the primary
// surface in its window or by a flip in exclusive full screen (F1 switches). S makes it
// sleep 16 ms after each frame instead of drawing flat out; W makes every frame change every
// pixel (the whole frame filled, in turn with one of two colors). Once a second it says on its
// standard output how many frames it showed: "fps <count> windowed|fullscreen". With
// PRESENT_THREADS=single in its environment it runs Main on the window thread
// (single-thread mode), which then shows every frame itself.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <framework/system.h>

namespace {

constexpr LONG width = 640, height = 480;

void fill(IDirectDrawSurface7* surface, RECT rect, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = color;
    surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

class CPresentApp : public CSystem {
  public:
    CPresentApp() {
        SetTitle("Present");
        const char* threads = std::getenv("PRESENT_THREADS");
        if (threads && std::strcmp(threads, "single") == 0) SetThreadMode(0);
    }

    void OnInit() override {
        SetClientSize(width, height);
        if (DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&m_draw), IID_IDirectDraw7,
                               nullptr) != DD_OK) {
            std::puts("no directdraw");
            return;
        }
        MakeWindowed();
    }

    void Main() override {
        int frames = 0;
        DWORD since = GetTickCount();
        LONG bar = 0;
        while (IsRunning() && m_back) {
            if (m_toggle.exchange(false)) {
                if (m_full_screen)
                    MakeWindowed();
                else
                    MakeFullScreen();
                frames = 0;
                since = GetTickCount();
                if (!m_back) break;
            }
            // The bar of two frames ago (a flipping chain's back buffer) is 8 pixels back;
            // the first two frames of a pass clear both buffers of the bar's last pass.
            if (m_whole)
                fill(m_back, {0, 0, width, height}, frames % 2 ? 0x1234 : 0x4321);
            else if (bar < 8)
                fill(m_back, {0, 0, width, height}, 0);
            else
                fill(m_back, {bar - 8, 0, bar, height}, 0);
            fill(m_back, {bar, 0, bar + 32, height}, m_full_screen ? 0xFFFF : 0xFFFFFF);
            bar = (bar + 4) % (width - 32);
            Show();
            ++frames;
            PumpMessages(); // single-thread mode: the window's messages; else nothing
            if (m_sleep) Sleep(16);
            const DWORD now = GetTickCount();
            if (now - since >= 1000) {
                std::printf("fps %d %s\n", frames, m_full_screen ? "fullscreen" : "windowed");
                std::fflush(stdout);
                frames = 0;
                since = now;
            }
        }
    }

    void OnKeyDown(int key) override {
        if (key == VK_F1) m_toggle = true;
        if (key == 'S') m_sleep = !m_sleep;
        if (key == 'W') m_whole = !m_whole;
    }

  private:
    void Show() {
        if (m_full_screen) {
            m_primary->Flip(nullptr, DDFLIP_WAIT);
            return;
        }
        POINT origin{0, 0};
        ClientToScreen(GetHwnd(), &origin);
        RECT on_screen{origin.x, origin.y, origin.x + width, origin.y + height};
        m_primary->Blt(&on_screen, m_back, nullptr, DDBLT_WAIT, nullptr);
    }

    void ReleaseSurfaces() {
        if (m_back) m_back->Release();
        if (m_primary) m_primary->Release();
        m_back = m_primary = nullptr;
    }

    void MakeWindowed() {
        ReleaseSurfaces();
        if (m_full_screen) m_draw->RestoreDisplayMode();
        m_draw->SetCooperativeLevel(GetHwnd(), DDSCL_NORMAL);
        m_full_screen = false;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (m_draw->CreateSurface(&desc, &m_primary, nullptr) != DD_OK) return;
        IDirectDrawClipper* clipper = nullptr;
        m_draw->CreateClipper(0, &clipper, nullptr);
        clipper->SetHWnd(0, GetHwnd());
        m_primary->SetClipper(clipper);
        clipper->Release();
        desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = width;
        desc.dwHeight = height;
        m_draw->CreateSurface(&desc, &m_back, nullptr);
        std::puts("windowed");
        std::fflush(stdout);
    }

    void MakeFullScreen() {
        ReleaseSurfaces();
        m_draw->SetCooperativeLevel(GetHwnd(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (m_draw->SetDisplayMode(width, height, 16, 0, 0) != DD_OK) return;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        if (m_draw->CreateSurface(&desc, &m_primary, nullptr) != DD_OK) return;
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        m_primary->GetAttachedSurface(&caps, &m_back);
        m_full_screen = true;
        std::puts("fullscreen");
        std::fflush(stdout);
    }

    IDirectDraw7* m_draw = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_back = nullptr;
    bool m_full_screen = false;
    std::atomic<bool> m_toggle{false};
    std::atomic<bool> m_sleep{false};
    std::atomic<bool> m_whole{false};
};

CPresentApp application;

} // namespace

// The sample game run by a test on the in-memory desktop: CSampleApp itself, with a gate in
// its composition hook that can hold the main script at a chosen frame, so that the test
// reads a frame exactly as it was shown, and a player thread that acts while the window
// thread runs the game.
//
// Frame n is the n-th frame the main script presents. While the script is held in the
// hook of frame n + 1 (the frame is composed but not yet shown), the screen shows frame n.
// A test that reads frames holds the script at frame 1 before the run, and moves the hold
// on from there, so that no frame it wants goes by unseen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <sample/sample_app.h>

#include "testing/gdi_image.h"
#include "testing/gdi_panel.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

namespace sample_test {

using namespace std::chrono_literals;
inline constexpr auto kPatience = 10s;

class FrameGate {
  public:
    // Called by the main script once per frame, from the composition hook.
    void Arrive() {
        std::unique_lock lock(m_mutex);
        ++m_frames;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_holdAt == 0 || m_frames < m_holdAt; });
    }

    // Holds the script in the hook of frame `frame` (set before the run, the script stops
    // in its first frame's hook); a script held at an earlier frame runs on to it. False if
    // the script was already past it.
    bool HoldAt(int64_t frame) {
        std::lock_guard lock(m_mutex);
        if (m_frames >= frame) return false;
        m_holdAt = frame;
        m_changed.notify_all();
        return true;
    }
    // Waits until the script is held; false after the patience runs out.
    bool WaitHeld() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience,
                                  [&] { return m_holdAt != 0 && m_frames >= m_holdAt; });
    }
    // Lets the script run on freely.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_holdAt = 0;
        m_changed.notify_all();
    }
    // Waits until at least `frame` frames have been composed.
    bool WaitFor(int64_t frame) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_frames >= frame; });
    }
    int64_t Frames() {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_frames = 0;
    int64_t m_holdAt = 0;
};

// The game as the program runs it, plus the gate and a place for the test to act right
// after OnInit, before the main script starts.
class TestedSample : public CSampleApp {
  public:
    void OnInit() override {
        CSampleApp::OnInit();
        if (afterInit) afterInit();
    }
    void DrawOverlay(IDirectDrawSurface7*) override { gate.Arrive(); }

    // What the frame-rate command last handed to XDRAW, which Present reads; any thread.
    int FpsDisplay() const { return m_fpsDisplay.load(); }

    FrameGate gate;
    std::function<void()> afterInit;
};

// The run's result (WinMain's) once the player has done its part; the player runs on a
// thread of its own while this thread runs the game. Whatever the player does, the window
// is closed on its way out and the gate opened, so the run always ends.
int RunWithPlayer(TestedSample& game, const std::function<void()>& player);

// Waits until the game's window stands with its menu bar and a 640 × 480 client area, and
// has had its first paint.
HWND WaitForGameWindow(TestedSample& game);

// The game's client area as the screen shows it.
kivo::panel::RgbaImage ReadClient(HWND window);

// Moves the real pointer to a point of the window's client area.
void MoveMouseToClient(HWND window, int x, int y);

// Runs the game in the folder holding its pictures (or in `folder`).
void EnterPicturesFolder(const std::string& folder = KIVO_SAMPLE_PICTURES_DIR);

} // namespace sample_test

// The application framework: the application object CSystem with its 25 event slots, the
// run loop with its script thread, the main window and its procedure, the message pumps,
// the frame-rate wait, window geometry, menu bars built from MenuItem tables, and extra
// top-level windows driven by CWindow objects.
//
// What we implement: everything a program derived from CSystem relies on, over the
// platform's window system and kernel services (<platform/windows.h>).
//
// What we leave out: nothing of the framework; the command line is not read.
//
// How we differ:
// - The quit flag, the thread-mode flag and the main window handle, which the window
//   thread and the script thread share, are atomics (relaxed order), so that a change on
//   one thread is seen by a loop spinning on the other. The window request queue and the
//   window registry are guarded by a lock each.
// - The working-directory rule looks at the text after the last '/', the path separator
//   here; the parent of a folder at the root is "/".
// - Texts longer than their buffers (title 99 bytes, window name 255 bytes) are cut at the
//   buffer's limit, never in the middle of a double-byte character; a current directory
//   that does not fit its 255-byte buffer leaves the working directory alone.
// - When the run is over (WinMain returns, or the process exits), a script thread still
//   running is stopped at its next pump, frame wait or default-Main pass, and the process
//   waits briefly for it, so that nothing it uses is destroyed under it.
// - CWindow's Destroy and destructor wait (up to a second) for the window's thread to end
//   after ending it, and close its handle.
// - Message parameters keep the platform's pointer-sized WPARAM and LPARAM types.
#pragma once

#include <atomic>
#include <cstdint>

#include <platform/windows.h>

class CWindow;

// One record of a menu table; BuildMenu turns arrays of them into a menu.
struct MenuItem {
    LPCSTR text;              // caption, code page 932; none for a separator
    UINT commandId;           // reported by WM_COMMAND when the item is chosen
    const MenuItem* children; // the items of the item's sub-menu, or none
    int32_t childCount;       // number of children; 0 makes a plain item
    UINT flags;               // MF_ flags of a plain item; unused for an item with children
};

// A request to open a top-level window, queued with CSystem::RequestWindow.
struct WindowRequest {
    static constexpr int kNameSize = 356;
    static constexpr int kNameLimit = 255; // characters the constructor keeps
    static constexpr DWORD kDefault = static_cast<DWORD>(-1);

    // The default request: empty name, and -1 for the position, the size and the style.
    constexpr WindowRequest() : name{}, x(-1), y(-1), width(-1), height(-1), style(kDefault) {}

    // A name of none is an empty name (the window is then titled like its class); -1 for a
    // position or size means 0 or 100 when the window is created; the style starts at -1,
    // which means WS_BORDER. A longer name is cut to kNameLimit bytes.
    explicit WindowRequest(LPCSTR name, int32_t x = -1, int32_t y = -1, int32_t width = -1,
                           int32_t height = -1);

    char name[kNameSize];
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    DWORD style;
};

class CSystem {
  public:
    // A member function called on the application object; its result is ignored.
    using Callback = void (CSystem::*)();

    CSystem();
    CSystem(Callback init, Callback main);
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;
    virtual ~CSystem();

    // ---- Event slots, in slot order ----
    virtual int CallMain();        // script thread: Main, then 0
    virtual int CallMainGuarded(); // single-thread mode: Main, absorbing the stop exception
    virtual void OnInit();         // once, after the main window exists
    virtual void Main();           // the program's main script
    virtual int OnClose();         // 1 lets the main window close
    virtual void OnCommand(int notifyCode, int commandId, HWND control);
    virtual HICON GetIcon();             // the class icon of the main window
    virtual int OnHitTest(int x, int y); // nonzero: the hit-test code; 0: default
    virtual void OnKillFocus();
    virtual void OnSetFocus();
    virtual void OnTimer(int timerId);
    virtual void OnUser(WPARAM first, LPARAM second);
    virtual void OnKeyDown(int virtualKey);
    virtual void OnKeyUp(int virtualKey);
    virtual void OnExtra(int first, int second); // never called by the framework
    virtual void OnMove(int low, int high);      // client x, y (WM_MOVE) or size (WM_SIZE)
    virtual void OnChar(int character);          // signed: bytes of 0x80 up are negative
    virtual void OnMouse(int x, int y, int leftDown, int rightDown);
    virtual void OnPaint(HDC dc);
    virtual LRESULT OnOtherMessage(UINT message, WPARAM first, LPARAM second);
    virtual void OnDestroy();
    virtual void OnActivate(int minimized);
    virtual void OnSetCursor();
    virtual void OnGetMinMaxInfo();
    virtual int Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

    // ---- Process-wide state; any thread ----
    static HWND GetHwnd();
    static HINSTANCE GetInstance();
    static int IsRunning(); // 1 until the quit flag is set

    // ---- Ending a run ----
    void Close();     // either thread: asks the main window to close
    void Terminate(); // clears the thread-mode flag
    void SetThreadMode(int32_t mode);

    // ---- Message pumps: 1 while running, 0 after quitting (1 at once in thread mode) ----
    int PumpMessages();
    int PumpMessagesWait();
    static void ResetMouseState();
    int FixedSize(int mode); // 0 clears, 1 sets, anything else reads the fixed-size flag

    // ---- Frame-rate wait; the thread that runs Main ----
    void WaitFrame(int32_t framesPerSecond);

    // ---- Title, geometry and menus; the window thread ----
    static void SetTitle(LPCSTR text);
    void SetMenuResource(LPCSTR name);
    void SetMenuHandle(HMENU menu);
    HMENU BuildMenu(const MenuItem* items, int32_t count, int popup);
    void SetClientSize(int32_t width, int32_t height);
    static int SetWindowPosition(int32_t x, int32_t y);
    static void SetWindowDefaults(int32_t x, int32_t y, int32_t width, int32_t height);
    static void SetWindowStyle(DWORD style);

    // ---- Extra windows ----
    static void RequestWindow(int32_t kind, const WindowRequest* request, CWindow* owner);
    static int ProcessWindowRequest(); // the window thread: carries out the newest request
    static void WaitWindowRequests();  // another thread: until the queue is empty

  protected:
    ATOM RegisterMainClass(HINSTANCE instance);
    int CreateMainWindow(HINSTANCE instance, int show);

    int32_t m_noWait;                  // nonzero: WaitFrame returns at once
    std::atomic<int32_t> m_threadMode; // nonzero: Main runs on the script thread
    int32_t m_captionDrag;             // nonzero: the whole window drags like its caption
    int32_t m_recenter;                // nonzero: SetClientSize centres the window
    HMENU m_menu;                      // the menu installed last
    int32_t m_fixedSize;               // nonzero: the tracking size is pinned
    HANDLE m_scriptThread;             // closed at once after the thread starts
    Callback m_initCallback;           // called by the default OnInit
    Callback m_mainCallback;           // called by the default Main

  private:
    static DWORD ScriptThreadProc(LPVOID parameter);
    static LRESULT MainWndProc(HWND window, UINT message, WPARAM first, LPARAM second);
};

// A top-level window of its own class ("Window0", "Window1", ...), whose messages reach the
// object's slots and whose object may run code on a thread of its own.
class CWindow {
  public:
    CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    virtual ~CWindow(); // ends the thread and destroys the window

    // ---- Slots, in slot order ----
    virtual LRESULT WindowProc(UINT message, WPARAM first, LPARAM second);
    virtual void ThreadMain(); // runs on the window's own thread
    virtual void OnCreate();   // right after the window has been created
    virtual void OnPaint(HDC dc);

    // 1 on success, 0 when the class or the window cannot be made; -1 for the style, x, y,
    // width or height means WS_BORDER, 0, 0, 100, 100.
    int Create(LPCSTR name, int32_t x, int32_t y, int32_t width, int32_t height, DWORD style);
    void Show();
    void Destroy();
    HWND GetHwnd() const;

  protected:
    HANDLE m_thread; // the window's own thread, once started
    DWORD m_threadId;
    HWND m_hwnd; // the window, once created

  private:
    friend class CSystem;
    static LRESULT ChildWndProc(HWND window, UINT message, WPARAM first, LPARAM second);
    static DWORD ChildThreadProc(LPVOID window);
    void EndThread();
};

// The process entry point: hands the run to the application object.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

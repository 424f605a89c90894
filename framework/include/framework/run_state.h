// What the layers above the framework need to know about the run: the stop exception and
// whether the run is over. The main window itself is CSystem::GetHwnd().
#pragma once

namespace kivo::framework {

// The stop exception: an int thrown with this value makes Main end. The framework catches
// any int around Main, on the script thread and in single-thread mode alike.
inline constexpr int kStopException = 0;

// True once the run is over (WinMain is done, or the process is exiting); a script thread
// still drawing should stop at its next frame.
bool RunOver();

// Ends the process with exit code 0, as a fatal error does once its box has been answered.
// On the script thread it ends the run instead, since exiting from there would destroy the
// application object under the running window thread: the main window is closed as the
// user would close it (should the program refuse, the window thread's message loop is
// ended all the same), WinMain returns 0 and marks the run over, and the stop exception
// then ends the script. Elsewhere it calls exit(0).
[[noreturn]] void EndProcess();

} // namespace kivo::framework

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

} // namespace kivo::framework

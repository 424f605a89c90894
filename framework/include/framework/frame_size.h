// The main window's outer size for a client size: the one frame arithmetic that
// SetClientSize, the fixed tracking size and the graphics class's return from full screen
// share, so that each of them gives back exactly the client size asked for.
#pragma once

#include <cstdint>

#include <platform/windows.h>

namespace kivo::framework {

// The outer size of a captioned window with a sizing frame whose client area is
// width × height, with the menu bar's height when it has one.
SIZE FrameSizeForClient(int32_t width, int32_t height, bool menu);

} // namespace kivo::framework

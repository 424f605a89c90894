// Compiled by the seam tests as a framework source: the window manager's core is not in
// reach, so this include must fail.
#include <platform/windows.h>

#include "core/wm/window.h"

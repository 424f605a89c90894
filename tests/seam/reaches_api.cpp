// Compiled by the seam tests as a framework source: the entry points' private header is not
// in reach, so this include must fail.
#include <platform/windows.h>

#include "api/wm/window_api.h"

// Compiled by the seam tests as a framework source: the public faces are in reach.
#include <framework/run_state.h>
#include <framework/system.h>
#include <platform/ddraw.h>
#include <platform/windows.h>

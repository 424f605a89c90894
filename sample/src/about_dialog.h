// The About box: dialog resource 101 of the program's own module, with its procedure.
#pragma once

#include <platform/windows.h>

namespace kivo::sample {

// The About box's dialog resource.
inline constexpr int kAboutDialogId = 101;

// Ends the dialog on its close box, on OK and on Esc (IDCANCEL); answers 0 to every message,
// the initialisation message included, so no control is given the focus by default.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM first, LPARAM second);

} // namespace kivo::sample

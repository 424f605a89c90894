// The title of the main window, kept in the process-wide title buffer.
#include <framework/system.h>

#include "process_state.h"
#include "text_copy.h"

void CSystem::SetTitle(LPCSTR text) {
    using kivo::framework::state;
    if (text != nullptr && text[0] != '\0')
        kivo::framework::CopyTextCut(state.title, kivo::framework::kTitleSize, text);
    if (HWND window = kivo::framework::MainWindow(); window != nullptr)
        SetWindowTextA(window, state.title);
}

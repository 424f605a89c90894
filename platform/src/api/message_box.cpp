// Message boxes.
#include "api/window_api.h"
#include "core/wm/message_boxes.h"

using namespace kivo;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    kernel::checkpoint();
    if (owner && !IsWindow(owner)) {
        api::fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A box without a caption is titled "Error", as on the real system.
    return wm::show_message_box(api::value_of(owner), text ? text : "", caption ? caption : "Error",
                                type);
}

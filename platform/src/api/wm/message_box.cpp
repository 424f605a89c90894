// Message boxes.
#include "api/wm/behaviour/dialog_window.h"
#include "api/wm/window_api.h"
#include "core/wm/message_boxes.h"

using namespace kivo;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    kernel::checkpoint();
    if (owner && !IsWindow(owner)) {
        api::fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A box without a caption is titled "Error", as on the real system.
    // A box the test panel leaves open is a real window that can be clicked and keyed.
    auto as_window = [owner](const wm::MessageBoxRecord& record,
                             const std::function<std::optional<int>()>& answered) {
        return api::present_message_box(owner, record.text, record.caption, record.type, answered);
    };
    return wm::show_message_box(api::value_of(owner), text ? text : "", caption ? caption : "Error",
                                type, as_window);
}

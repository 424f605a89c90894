// IDirectDrawClipper.
#include "api/ddraw/objects.h"
#include "core/kernel/threads.h"
#include "core/wm/window_manager.h"

namespace kivo::ddraw_api {

HRESULT ClipperObject::SetHWnd(DWORD flags, HWND window) {
    kernel::checkpoint();
    if (flags != 0) return DDERR_INVALIDPARAMS;
    std::uintptr_t handle = from_handle(window);
    // Null skips the lookup and is bound as 0, while a nonzero handle must belong to a window the
    // window manager can find; a refusal leaves the earlier binding in place.
    if (handle && !wm::find_window(handle)) return DDERR_INVALIDPARAMS;
    m_core->bind(handle);
    return DD_OK;
}

HRESULT ClipperObject::GetHWnd(HWND* window) {
    kernel::checkpoint();
    if (!window) return DDERR_INVALIDPARAMS;
    *window = to_handle<HWND>(m_core->window());
    return DD_OK;
}

} // namespace kivo::ddraw_api

// The wait of the window system's own modal loops (menus, dialogs, message boxes, dragging
// a window): the calling thread sleeps until something reaches its queue (a post, input,
// a sent message, a wake) or `timeout_ms` of real time passes. The loops look at their
// queue without waiting first, so a wait never sleeps through a message that is there.
#pragma once

#include <cstdint>

namespace kivo::wm::look {

void wait_for_queue(std::uint32_t timeout_ms);

// Whether the left mouse button is down now, without touching the "pressed since the
// last read" state that programs poll. A drag that finds it up has ended even when the
// release went to another window.
bool left_button_down();

} // namespace kivo::wm::look

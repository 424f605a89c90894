// One thread's message queue: posted messages (input among them, in order), messages sent
// from other threads and waiting to be handled, the quit request, timers, and the key
// state as this thread's messages have seen it.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/kernel/threads.h"
#include "core/wm/window.h"

namespace kivo::wm {

// What a raw input record becomes once its window's thread retrieves it.
enum class InputKind { none, mouse, key };

struct Message {
    std::uintptr_t window = 0;
    std::uint32_t message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    std::uint32_t time = 0;
    Point cursor;
    InputKind input = InputKind::none; // mouse: hit-tested when retrieved
    std::optional<std::uint8_t> typed; // the character a key made, when the backend knew it
};

struct SentMessage {
    std::uintptr_t window = 0;
    std::uint32_t message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    LRESULT result = 0;
    bool done = false;
    bool wants_reply = true;
    std::weak_ptr<ThreadQueue> sender;
};

struct Timer {
    std::uintptr_t window = 0;
    UINT_PTR id = 0;
    std::uint32_t period = 0;
    std::uint32_t due = 0;
    void* procedure = nullptr;
};

class ThreadQueue {
  public:
    explicit ThreadQueue(kernel::ThreadId id, bool first) : thread(id), first_thread(first) {}

    const kernel::ThreadId thread;
    const bool first_thread;
    bool alive = true;
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    bool quit = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    std::condition_variable changed;
    std::array<std::uint8_t, 256> key_state{};
    std::optional<Message> last_retrieved;
    std::uint32_t last_time = 0;
};

} // namespace kivo::wm

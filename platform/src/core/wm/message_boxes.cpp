/*
 * Runs a message box from its record to its answer. show_message_box tries the sources of an
 * answer in order: the prepared answers, the default button when boxes are not held open, the
 * presenter, and last a wait loop that answer_open_message_box can end. The shared state is
 * guarded by the window manager's lock, which is released while the presenter runs. Boxes stay in
 * the list after they are answered.
 */
#include "core/wm/message_boxes.h"

#include <chrono>
#include <condition_variable>
#include <deque>

#include "core/backend.h"
#include "core/wm/messaging.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

// Identifiers of the answers, the values programs compare with.
constexpr int answer_ok = 1, answer_cancel = 2, answer_abort = 3, answer_retry = 4,
              answer_ignore = 5, answer_yes = 6, answer_no = 7;

// Shared between the list and the thread that shows the box; the weak pointer lets an answer wake
// that thread without keeping its queue alive.
struct Box {
    MessageBoxRecord record;
    std::weak_ptr<ThreadQueue> queue;
};

struct Boxes {
    std::vector<std::shared_ptr<Box>> shown; // guarded by the window manager's lock
    std::deque<int> answers;
    // Whether boxes stay open for someone to answer; until a test says, they do where a
    // person sees the windows and are answered at once on a desktop nobody watches.
    std::optional<bool> hold;
    std::condition_variable changed;
};

Boxes& boxes() {
    static Boxes* const instance = new Boxes;
    return *instance;
}

} // namespace

int default_answer(std::uint32_t type) {
    // Rows are button sets and columns are the default button; shorter sets repeat their last
    // button so that each column has an answer.
    static constexpr int buttons[][3] = {
        {answer_ok, answer_ok, answer_ok},           {answer_ok, answer_cancel, answer_cancel},
        {answer_abort, answer_retry, answer_ignore}, {answer_yes, answer_no, answer_cancel},
        {answer_yes, answer_no, answer_no},          {answer_retry, answer_cancel, answer_cancel},
    };
    // For type 0x0104 the set is 4 and the default button is 1, which gives answer_no.
    const std::uint32_t set = type & 0x0F;
    const std::uint32_t default_button = (type >> 8) & 0x0F;
    if (set > 5 || default_button > 2) return answer_ok;
    return buttons[set][default_button];
}

int show_message_box(std::uintptr_t owner, std::string text, std::string caption,
                     std::uint32_t type, const BoxPresenter& present) {
    auto queue = current_queue();
    Lock lock(state().mutex);
    Boxes& b = boxes();
    auto box = std::make_shared<Box>();
    box->record = MessageBoxRecord{owner, std::move(text), std::move(caption), type, {}};
    box->queue = queue;
    // A prepared answer is used even while boxes are held open.
    if (!b.answers.empty()) {
        box->record.result = b.answers.front();
        b.answers.pop_front();
    } else if (!b.hold.value_or(backend().capabilities().shows_windows)) {
        box->record.result = default_answer(type);
    }
    b.shown.push_back(box);
    b.changed.notify_all();
    if (!box->record.result && present) {
        // The presenter gets a copy, since another thread may write the listed record's result
        // once the lock is released.
        const MessageBoxRecord record = box->record;
        lock.unlock();
        const int chosen = present(record, [&]() -> std::optional<int> {
            std::lock_guard check(state().mutex);
            return box->record.result;
        });
        lock.lock();
        // An answer given through answer_open_message_box in the meantime wins over the
        // presenter's.
        if (!box->record.result) box->record.result = chosen;
        b.changed.notify_all();
    }
    while (!box->record.result) {
        handle_sent_messages(lock, *queue);
        if (box->record.result) break;
        if (kernel::termination_requested()) {
            box->record.result = answer_cancel;
            lock.unlock();
            kernel::checkpoint();
        }
        wait(lock, *queue, std::nullopt);
    }
    return *box->record.result;
}

void queue_message_box_answers(const std::vector<int>& answers) {
    std::lock_guard lock(state().mutex);
    boxes().answers.insert(boxes().answers.end(), answers.begin(), answers.end());
}

void hold_message_boxes(bool hold) {
    std::lock_guard lock(state().mutex);
    boxes().hold = hold;
}

bool answer_open_message_box(int result) {
    std::lock_guard lock(state().mutex);
    for (auto& box : boxes().shown) {
        if (box->record.result) continue;
        box->record.result = result;
        // The box's thread may be asleep in its wait loop; the wake makes it look at the result.
        if (auto queue = box->queue.lock()) wake(*queue);
        boxes().changed.notify_all();
        return true;
    }
    return false;
}

std::vector<MessageBoxRecord> message_boxes_shown() {
    std::lock_guard lock(state().mutex);
    std::vector<MessageBoxRecord> records;
    for (auto& box : boxes().shown)
        records.push_back(box->record);
    return records;
}

bool wait_for_message_boxes(std::size_t count, std::uint32_t timeout_ms) {
    Lock lock(state().mutex);
    // Answered boxes stay in the list, so `count` is the total since the start, not the number
    // open now.
    return boxes().changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                    [&] { return boxes().shown.size() >= count; });
}

} // namespace kivo::wm

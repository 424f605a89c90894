// Message boxes: each box is recorded (owner, text, caption, type) for the test panel. Where
// a person sees the windows (the backend shows them), a box is a modal window that waits
// for its answer from the mouse or the keys. On a desktop that no person watches a box is
// answered at once by default, with its default button (IDOK for an OK box), as a user
// pressing Enter would; a test can queue the answers of the next boxes, or hold boxes open
// (as windows) until it answers them, on either desktop. While a box is
// open its thread keeps handling the messages other threads send to it, as a modal loop
// does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kivo::wm {

struct MessageBoxRecord {
    std::uintptr_t owner = 0;
    std::string text; // code page 932, as given
    std::string caption;
    std::uint32_t type = 0;
    std::optional<int> result; // set once answered
};

// Shows a box as a window when it is not answered at once (while boxes are held): gets
// the record and a check for an answer given meanwhile by the test panel, and returns the
// answer. Called without the lock.
using BoxPresenter = std::function<int(const MessageBoxRecord& record,
                                       const std::function<std::optional<int>()>& answered)>;

// Shows a box on the calling thread and returns the answer. A box the test panel does not
// answer at once is handed to `present` when there is one.
int show_message_box(std::uintptr_t owner, std::string text, std::string caption,
                     std::uint32_t type, const BoxPresenter& present = {});

// The answer a user pressing Enter gives: the default button of the type's button set.
int default_answer(std::uint32_t type);

// Test controls.
void queue_message_box_answers(const std::vector<int>& answers);
void hold_message_boxes(bool hold);
// Answers the oldest open box; false when none is open.
bool answer_open_message_box(int result);
std::vector<MessageBoxRecord> message_boxes_shown();
// Waits until at least `count` boxes have been shown; false on timeout (real time).
bool wait_for_message_boxes(std::size_t count, std::uint32_t timeout_ms);

} // namespace kivo::wm
